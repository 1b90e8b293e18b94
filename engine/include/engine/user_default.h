#pragma once
// The persistent key-value store: settings and flags that outlive a run.
//
// The store lives in the file "UserDefault.xml" in the writable folder
// (FileUtils::getWritablePath()), one element per key that names the value's type:
//
//     <userDefault>
//         <int key="SpineIndex">3</int>
//         <float key="Scale_Ratio">0.9</float>
//         <string key="1000">hero.atlas</string>
//     </userDefault>
//
// Every set writes the whole store at once through a temporary file and a rename, so a crash at
// any moment leaves either the old store or the new one on disk, and every set is traced as
// `store` with the key and the value in its stored type. The file is read on first use (and by
// reload()); a missing file is an empty store. One malformed entry (a value that does not parse
// as its type, an unknown type, no key) is dropped alone with a log line naming it. A file whose
// XML is broken (cut short, garbage written over its end) is renamed to "UserDefault.xml.bad" (one
// copy is kept, as it was) before anything can overwrite it, with one log line: the entries closed
// before the damage are read back and written at once as the new store; the entry the damage cut
// and everything after it are lost. A file with no store in it (another root, no XML at all) gives
// an empty store the same way.
//
// A key read with another type than it was stored with is converted as bw::Value converts (an
// int read as a float, the string "12" read as an int); a missing key gives the default.
//
//     auto& store = bw::UserDefault::getInstance();
//     store.setIntegerForKey("MyMultiLanguageID", 4);
//     int id = store.getIntegerForKey("MyMultiLanguageID");  // 4, also after a restart
#include <map>
#include <string>

#include "engine/value.h"

namespace bw {

class UserDefault {
  public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    /// Each set stores the value with its type, writes the store file and traces the set.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Whether the key holds a value.
    bool hasKey(const std::string& key);
    /// Removes the key and writes the store file (nothing happens when the key is absent).
    void deleteValueForKey(const std::string& key);
    /// Nothing to do: every set has already written the file. Kept for callers that flush.
    void flush() {}

    /// Reads the store file again, dropping what is in memory.
    void reload();
    /// Forgets the in-memory store; the next use reads the file in the writable folder of that
    /// moment (tests call it after changing the writable folder).
    void reset();

    /// The file of the current store: the writable folder at load time + "UserDefault.xml".
    std::string filePath();

  private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    /// Renames the damaged store file to "UserDefault.xml.bad" and logs one line saying what; false
    /// when it could not be renamed, and the damaged file is then the only copy.
    bool keepAside(const std::string& what);
    void store(const std::string& key, Value value);
    bool save() const;
    const Value* lookup(const std::string& key);

    bool loaded_ = false;
    std::string path_;
    // Ordered so the file lists the keys the same way every time.
    std::map<std::string, Value> values_;
};

}  // namespace bw
