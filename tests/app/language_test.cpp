#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app/MultiLanguage.h"
#include "app_harness.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"

using apptest::AppHarness;

namespace {

// A table of text arrays: each entry is KEY-ID, except the ids listed past the end.
std::string plistArray(const std::string& key, int entries) {
    std::string s = "<key>" + key + "</key><array>";
    for (int i = 0; i < entries; ++i) s += "<string>" + key + "-" + std::to_string(i) + "</string>";
    return s + "</array>";
}

void writeTable(const std::string& dir) {
    apptest::writeFile(dir, "MultiLanguage.plist",
                       "<plist><dict>" + plistArray("Good Work...", 55) + plistArray("Short", 14) +
                           plistArray("Tiny", 3) + "<key>Numbers</key><array><integer>7</integer></array>" +
                           "</dict></plist>");
}

TEST(LanguageTest, DeviceCodesMapThroughTheTable) {
    struct Case {
        const char* code;
        int id;
    } cases[] = {{"hr", 22}, {"lv", 31}, {"th", 49}, {"en", 13}, {"ad", 0},     {"zh", 54},
                 {"px", 39}, {"xx", 13}, {"HR", 13}, {"", 13},   {"en_US", 13}, {"h", 13}};
    GameApplication app;
    for (const Case& c : cases) {
        bwhost::setDeviceLanguage(c.code);
        EXPECT_EQ(app.getCurrentLanguageID(), c.id) << c.code;
    }
    bwhost::setDeviceLanguage("en");
}

// The stored pick wins over the device at launch and at every lookup; a stored id outside the
// table counts as English.
TEST(LanguageTest, StoredChoiceRule) {
    struct Case {
        bool local;
        int stored;
        const char* device;
        int id;
    } cases[] = {
        {true, 54, "hr", 54}, {false, 54, "hr", 22},     {true, 0, "zh", 0},    {true, 55, "hr", 13},
        {true, -1, "fr", 13}, {true, 1 << 30, "en", 13}, {false, 99, "xx", 13},
    };
    AppHarness h;
    writeTable(h.writableDir());
    h.launch();
    auto& store = bw::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local << " " << c.stored << " " << c.device);
        store.setBoolForKey("IsLocalAppLanguage", c.local);
        store.setIntegerForKey("MyMultiLanguageID", c.stored);
        bwhost::setDeviceLanguage(c.device);
        h.trace().clear();
        h.relaunch();
        EXPECT_EQ(LanguageID, c.id);
        EXPECT_EQ(h.lines({"host"}).front(), "host call_multilang " + std::to_string(c.id));
        LanguageID = -7;
        EXPECT_EQ(MultiLanguageString("Good Work..."), "Good Work...-" + std::to_string(c.id));
        EXPECT_EQ(LanguageID, c.id);
    }
}

// Each lookup decides the language afresh; what the table cannot give falls back to English, then
// to the key itself.
TEST(LanguageTest, LookupFallsBackToEnglishThenToTheKey) {
    struct Case {
        const char* device;
        const char* key;
        const char* text;
    } cases[] = {
        {"hr", "Good Work...", "Good Work...-22"},
        {"th", "Good Work...", "Good Work...-49"},
        {"hr", "Short", "Short-13"},  // no entry 22: English
        {"en", "Short", "Short-13"},
        {"hr", "Tiny", "Tiny"},  // no entry 22 and no English: the key
        {"ad", "Tiny", "Tiny-0"},
        {"en", "Numbers", "Numbers"},  // not a text
        {"hr", "Not in the table", "Not in the table"},
        {"hr", "", ""},
    };
    AppHarness h;
    writeTable(h.writableDir());
    h.launch();
    for (const Case& c : cases) {
        bwhost::setDeviceLanguage(c.device);
        EXPECT_EQ(MultiLanguageString(c.key), c.text) << c.device << " " << c.key;
    }
}

TEST(LanguageTest, WithoutTheTableEveryLookupGivesItsKey) {
    AppHarness h;
    h.launch();
    EXPECT_EQ(h.logCount("cannot read property list: MultiLanguage.plist"), 1u);
    EXPECT_EQ(MultiLanguageString("Choose Character"), "Choose Character");
    h.advance(0.25);
    EXPECT_EQ(h.trace().find("scene").back()["name"], "MainScreen");
}

}  // namespace
