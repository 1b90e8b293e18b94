#pragma once
// Shared set-up of the fuzz targets: quiet logs, an empty trace per input, a private scratch folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/file_utils.h"
#include "engine/trace.h"

namespace fuzzsupport {

/// Stops the engine echoing log lines: the fuzzer's own output is all we want to read.
inline void quiet() {
    bw::setLogEcho(false);
}

/// The trace keeps every event in memory; dropping them per input keeps memory flat.
inline void clearTrace() {
    bw::Trace::instance().clear();
}

/// A scratch folder of this process, removed at exit, made the engine's writable folder. In
/// memory (/dev/shm) where there is one, since targets that write files do so for every input.
inline const std::string& scratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/bwfuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        auto* made = new std::string(tmpl + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return made;
    }();
    return *dir;
}

/// Writes bytes to a file as they are, no rename: the file stands for whatever a disk may hold.
inline void writeRaw(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

/// Stops the run with a message when a property the reader promises does not hold.
inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzzsupport
