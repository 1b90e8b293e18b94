#include "app/MultiLanguage.h"

#include "app/Globals.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"

const char* const LanguageCodeTable[kLanguageCount] = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da",  //
    "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr",  //
    "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko",  //
    "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px",  //
    "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th",  //
    "tr", "uk", "ur", "vi", "zh",
};

int languageIdForCode(const std::string& code) {
    for (int id = 0; id < kLanguageCount; ++id)
        if (code == LanguageCodeTable[id]) return id;
    return kEnglishLanguageID;
}

int deviceLanguageID() {
    std::string code = bwhost::deviceLanguage();
    int id = languageIdForCode(code);
    // Codes match exactly, so "EN" or "e" falls back to English too: the line shows a host that
    // reports its language in a form the table does not hold.
    if (id == kEnglishLanguageID && code != LanguageCodeTable[kEnglishLanguageID])
        bw::logLine("device language \"" + code + "\" is not in the language table, using English");
    return id;
}

int chosenLanguageID() {
    auto& store = bw::UserDefault::getInstance();
    if (!store.getBoolForKey("IsLocalAppLanguage")) return deviceLanguageID();
    // The stored id indexes the table and every text array: anything outside the table is English.
    int id = store.getIntegerForKey("MyMultiLanguageID", kEnglishLanguageID);
    return id >= 0 && id < kLanguageCount ? id : kEnglishLanguageID;
}

namespace {
// The string at `id` of a text array, when the array has one there.
bool entryAt(const bw::ValueVector& texts, int id, std::string& out) {
    if (id < 0 || static_cast<size_t>(id) >= texts.size()) return false;
    const bw::Value& v = texts[static_cast<size_t>(id)];
    if (v.getType() != bw::Value::Type::String) return false;
    out = v.asString();
    return true;
}
}  // namespace

std::string MultiLanguageString(const std::string& key) {
    LanguageID = chosenLanguageID();
    auto it = towerPositions.find(key);
    if (it == towerPositions.end()) return key;
    const bw::ValueVector& texts = it->second.asValueVector();
    std::string text;
    if (entryAt(texts, LanguageID, text) || entryAt(texts, kEnglishLanguageID, text)) return text;
    return key;
}
