#pragma once
// The language table and text lookup.
//
// A language is its position in LanguageCodeTable. The player's pick in the language popup
// ("IsLocalAppLanguage", "MyMultiLanguageID") wins over the device language; both are decided
// afresh on every lookup. Texts come from the table "MultiLanguage.plist" (key -> one string
// per language), loaded into towerPositions at launch.
//
//     std::string caption = MultiLanguageString("Choose Character");  // also sets LanguageID
#include <string>

constexpr int kLanguageCount = 55;
/// The id of English, the default language.
constexpr int kEnglishLanguageID = 13;

/// The two-letter codes in id order.
extern const char* const LanguageCodeTable[kLanguageCount];

/// The id of a two-letter code, compared whole and case-sensitively; English when absent.
int languageIdForCode(const std::string& code);
/// The id of the device language the host reports; a code not in the table logs one line and
/// gives English.
int deviceLanguageID();
/// The id to use now: the stored pick when there is one, else the device language. A stored id
/// outside the table counts as English.
int chosenLanguageID();

/// The text of `key` in the chosen language, and LanguageID set to that language. A key the table
/// lacks, or whose entry for the language is missing, gives the English entry, else the key itself.
std::string MultiLanguageString(const std::string& key);
