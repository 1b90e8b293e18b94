/*
 * Finds files by name, reads them whole and writes them through a temporary file, so that a failed
 * write does not damage the old content. Lookups go through the search paths, then the writable
 * folder, then the name as given. Real writes and the writability probe share one write-and-rename
 * routine. The paths are kept in the file utility object, while the failed write count is global
 * to the process.
 */
#include "engine/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/trace.h"

namespace bw {

namespace fs = std::filesystem;

namespace {
// An empty path stays empty, so a lookup under it is relative to the working folder rather than to
// the root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() {
    reset();
}

void FileUtils::reset() {
    searchPaths_ = {"Resources/"};
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME wins if it is set and not empty. With only HOME=/home/u the result is
    // /home/u/.local/share/brindlewick/; the folder is not created here.
    std::string base = xdg && *xdg ? std::string(xdg) : std::string(home ? home : "/tmp") + "/.local/share";
    writablePath_ = withSlash(base + "/brindlewick");
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return std::string();
    if (name[0] == '/') return isRegularFile(name) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    std::string w = writablePath_ + name;
    if (isRegularFile(w)) return w;
    if (isRegularFile(name)) return name;
    return std::string();
}

// An empty result can mean a missing or an empty file; only ok tells them apart, false for the
// first and true for the second.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, bool* ok) const {
    std::vector<uint8_t> out;
    std::string path = fullPathForFilename(name);
    if (ok) *ok = false;
    if (path.empty()) return out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (ok) *ok = !in.bad();
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& name, bool* ok) const {
    auto data = getDataFromFile(name, ok);
    return std::string(data.begin(), data.end());
}

namespace {

std::atomic<int> g_failedWrites{0};

/// The folder holding `path` ("." for a bare name).
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For /a the slash is at 0 and the cut would be empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Writes, flushes and syncs `tmp`, then renames it to `path` and syncs the folder, whose entry
/// is what a power cut would otherwise lose. False with the failing step in `why`.
bool writeAndRename(const std::string& tmp, const std::string& path, const void* data, size_t size,
                    std::string& why) {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // Each step stands left of the && so that it runs even after a failure; above all the file
    // must still be closed.
    ok = (std::fflush(f) == 0) && ok;
    // Synced before the rename, or a power cut could leave the final name on data that never
    // reached the disk.
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        // The file is in place either way; a folder that cannot be synced (some file systems
        // refuse) only loses the guarantee against a power cut.
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool FileUtils::checkWritablePath(std::string& why) const {
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) {
        why = "cannot be created: " + ec.message();
        return false;
    }
    if (!fs::is_directory(writablePath_, ec)) {
        why = "is not a folder";
        return false;
    }
    const std::string probe = writablePath_ + ".write-probe";
    const char byte = 0;
    // The same routine as real writes, so the probe meets the same obstacles; its failures are not
    // added to the failed write count.
    if (!writeAndRename(probe + ".tmp", probe, &byte, 1, why)) {
        why = "cannot be written: " + why;
        return false;
    }
    std::remove(probe.c_str());
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string why;
    // The temporary file sits beside the target, because a rename cannot cross file systems.
    if (!writeAndRename(path + ".tmp", path, data, size, why)) {
        ++g_failedWrites;
        logLine("cannot write file: " + path);
        return false;
    }
    return true;
}

int FileUtils::failedWriteCount() {
    return g_failedWrites;
}

}  // namespace bw
