#include "engine/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/trace.h"

namespace bw {

namespace fs = std::filesystem;

namespace {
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

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    searchPaths_ = {"Resources/"};
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base = xdg && *xdg ? std::string(xdg) : std::string(home ? home : "/tmp") + "/.local/share";
    writablePath_ = withSlash(base + "/brindlewick");
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(withSlash(path)); }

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

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logLine("cannot write file: " + path);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        logLine("cannot write file: " + path);
        return false;
    }
    return true;
}

}  // namespace bw
