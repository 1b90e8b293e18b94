#pragma once
// Finding assets by name and writing into the writable folder.
//
// Assets (images, sounds, particle descriptions, skeletons, the language table) are looked up on
// the search path, `Resources/` by default. Pictures and the store go to the writable folder. Every
// write goes to a temporary name first and is renamed into place, so a crash leaves the old file
// or the new one, never half of one.
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class FileUtils {
  public:
    static FileUtils& instance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The writable folder, always ending in '/'. Created when set.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writablePath_; }

    /// Full path of a file: an absolute or existing relative path as it is, else the first search
    /// path (then the writable folder) that holds it. Empty when the file exists nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    /// Whole file contents; empty when missing or unreadable (`ok` tells the two apart).
    std::vector<uint8_t> getDataFromFile(const std::string& name, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& name, bool* ok = nullptr) const;

    /// Whether the writable folder can be made and written into: makes it, writes and removes a
    /// probe file. False with the reason in `why` (nothing logged): every store write and picture
    /// would then be lost.
    bool checkWritablePath(std::string& why) const;

    /// Writes `data` to `path` through `path` + ".tmp" and a rename, then syncs the folder, so the
    /// new file survives a power cut. False (and one log line) when anything fails; the old file
    /// is then untouched.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    static bool writeFileAtomically(const std::string& path, const std::string& data) {
        return writeFileAtomically(path, data.data(), data.size());
    }
    /// Writes that have failed since the process started (a runner tells its caller at the end).
    static int failedWriteCount();

    /// Back to the defaults: search path `Resources/`, writable folder from the environment.
    void reset();

  private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace bw
