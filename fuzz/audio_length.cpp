// Sound file bytes (every sound of the assets is measured so): the length reader gives a length or
// "unknown", never a crash, a not-a-number or an infinity, and the same answer for the same bytes.
#include "engine/audio_length.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path, as the audio engine hands it one.
    static const std::string path = fuzzsupport::scratchDir() + "sound";
    fuzzsupport::writeRaw(path, data, size);
    const double seconds = bw::audioFileLength(path);
    fuzzsupport::check(seconds < 0 || std::isfinite(seconds), "a length is a finite number or unknown");
    fuzzsupport::check(bw::audioFileLength(path) == seconds, "the same bytes give the same length");
    fuzzsupport::clearTrace();
    return 0;
}
