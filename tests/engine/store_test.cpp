/*
 * Checks a key-value store kept as one XML file: what survives a restart, how values convert
 * between types, and what is recovered from cut, damaged or malformed files. Each test works in
 * its own temporary directory. Calling reset makes the single shared store forget what it holds,
 * and the next access loads the file as a new run would. Log lines are counted through the shared
 * trace, so the trace has to be cleared before the load whose lines are checked.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file_utils.h"
#include "engine/trace.h"
#include "engine/user_default.h"

namespace {

using bw::UserDefault;

// The store, the file utilities and the trace are shared by the whole process, so the fixture puts
// them back around each test; otherwise keys or log lines of one test would show up in the next.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/bw_store_XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The path is set before the reset, so the first load after it looks in the new directory.
        bw::FileUtils::instance().setWritablePath(dir_);
        store().reset();
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        store().reset();
        bw::FileUtils::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    static UserDefault& store() { return UserDefault::getInstance(); }
    std::string file() const { return dir_ + "/UserDefault.xml"; }
    // Reads in binary mode, so carriage returns and zero bytes come back unchanged. A file that
    // does not exist gives an empty string.
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& path, const std::string& text) const {
        // The stream is a temporary: it is closed at the end of the statement, so the bytes are in
        // the file before the caller goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    size_t logs() const { return bw::Trace::instance().count("log"); }

    std::string dir_;
};

// Strings that a careless trip through XML would change: nothing at all, blanks only, markup with
// the CDATA end mark, text beyond ASCII, and carriage returns, which XML readers turn into
// newlines unless they are escaped. The last two put markup and a leading digit into the key
// instead.
const std::pair<const char*, const char*> kStrings[] = {
    {"plain", "hello"},
    {"empty", ""},
    {"blank", "  "},
    {"xml", "<a href=\"x\">&amp; 'q' ]]> </a>"},
    {"utf8", "Grüße ✓ 日本語 🎨"},
    {"lines", "one\ntwo\r\n\tthree\r"},
    {"SpineDataFlag_<odd> & \"key\".atlas", "key with markup"},
    {"1000", "hero.atlas"},
};

}  // namespace

TEST_F(StoreTest, EveryTypeSurvivesARestartExactly) {
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    // The checks below compare for exact equality, so the text in the file needs enough digits to
    // give back the same bits. 0.1 and 1/3 have no exact binary form, and 1e-45f and 4.9e-324
    // become the smallest values above zero that each type can hold.
    const float floats[] = {0.1f, 1.0f / 3.0f, FLT_MAX, FLT_MIN, 1e-45f, -2.5f};
    const double doubles[] = {0.1, 1.0 / 3.0, DBL_MAX, DBL_MIN, 4.9e-324, -1e300};
    for (size_t i = 0; i < std::size(ints); ++i) store().setIntegerForKey("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store().setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        store().setDoubleForKey("d" + std::to_string(i), doubles[i]);
    for (const auto& [k, v] : kStrings) store().setStringForKey(k, v);
    store().setBoolForKey("yes", true);
    store().setBoolForKey("no", false);

    // Nothing was flushed: every set is already on disk for the next run to read.
    store().reset();
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store().getIntegerForKey("i" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(store().getFloatForKey("f" + std::to_string(i)), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(store().getDoubleForKey("d" + std::to_string(i)), doubles[i]);
    // The default differs from every stored string, so a lost key cannot pass for a stored value.
    // The two bool checks below use the opposite of the stored value for the same reason.
    for (const auto& [k, v] : kStrings) EXPECT_EQ(store().getStringForKey(k, "default"), v) << k;
    EXPECT_TRUE(store().getBoolForKey("yes", false));
    EXPECT_FALSE(store().getBoolForKey("no", true));
    EXPECT_EQ(logs(), 0u);
    EXPECT_EQ(store().filePath(), file());
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));

    store().deleteValueForKey("yes");
    store().reload();
    EXPECT_FALSE(store().hasKey("yes"));
    EXPECT_TRUE(store().hasKey("no"));
}

TEST_F(StoreTest, MissingKeysGiveDefaultsAndOtherTypesConvert) {
    EXPECT_FALSE(store().getBoolForKey("none"));
    EXPECT_EQ(store().getIntegerForKey("none"), 0);
    EXPECT_EQ(store().getFloatForKey("none"), 0.0f);
    EXPECT_EQ(store().getDoubleForKey("none"), 0.0);
    EXPECT_EQ(store().getStringForKey("none"), "");
    EXPECT_TRUE(store().getBoolForKey("none", true));
    EXPECT_EQ(store().getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store().getStringForKey("none", "dflt"), "dflt");
    EXPECT_FALSE(store().hasKey("none"));
    EXPECT_FALSE(std::filesystem::exists(file()));  // reading creates nothing

    store().setIntegerForKey("int", 3);
    store().setFloatForKey("float", 2.9f);
    store().setStringForKey("text", "12");
    store().setBoolForKey("flag", true);
    store().reset();
    // Each getter converts from the type the value was stored with. The float 2.9 is cut to 2, not
    // rounded to 3, and as text it is the short "2.9" rather than the longer digits of its binary
    // value.
    EXPECT_EQ(store().getFloatForKey("int"), 3.0f);
    EXPECT_EQ(store().getStringForKey("int"), "3");
    EXPECT_EQ(store().getIntegerForKey("float"), 2);
    EXPECT_EQ(store().getStringForKey("float"), "2.9");
    EXPECT_EQ(store().getIntegerForKey("text"), 12);
    EXPECT_EQ(store().getIntegerForKey("flag"), 1);
    // A stored value wins over the default even when it converts to zero.
    EXPECT_EQ(store().getIntegerForKey("text", 5), 12);
    store().setIntegerForKey("zero", 0);
    EXPECT_EQ(store().getIntegerForKey("zero", 5), 0);
}

TEST_F(StoreTest, ACrashBetweenWritesLeavesTheOldOrTheNewStore) {
    store().setIntegerForKey("level", 1);
    store().setStringForKey("name", "Ann");
    // Both sets have already reached the disk, so this is a complete store. Its first half then
    // plays the part of the write that was interrupted.
    const std::string old = read(file());

    // Killed while writing the next store: the temporary file holds half of it.
    write(file() + ".tmp", old.substr(0, old.size() / 2));
    store().reset();
    EXPECT_EQ(store().getIntegerForKey("level"), 1);
    EXPECT_EQ(store().getStringForKey("name"), "Ann");
    // A leftover temporary file is passed over and not reported as damage, because the main file
    // is still whole.
    EXPECT_EQ(logs(), 0u);

    // The next set replaces the stale temporary file and completes.
    store().setIntegerForKey("level", 2);
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
    store().reset();
    EXPECT_EQ(store().getIntegerForKey("level"), 2);
    EXPECT_EQ(store().getStringForKey("name"), "Ann");
}

TEST_F(StoreTest, ATruncatedFileGivesBackEveryEntryClosedBeforeTheCut) {
    // The four entries have four different types, so each end tag occurs once and a plain search
    // finds the right entry.
    store().setIntegerForKey("a", 1);
    store().setStringForKey("b", "two");
    store().setFloatForKey("c", 3.5f);
    store().setBoolForKey("d", true);
    const std::string full = read(file());
    // Where each entry's end tag ends, in the order the file lists them, and where the store does.
    const size_t aEnd = full.find("</int>") + 6, bEnd = full.find("</string>") + 9;
    // find gives where a tag starts, and adding the tag's length, such as 8 for the float's end
    // tag, gives the offset just past it. A cut at n keeps bytes 0 to n - 1, so an entry is whole
    // exactly when n is at least that offset.
    const size_t cEnd = full.find("</float>") + 8, dEnd = full.find("</bool>") + 7;
    const size_t storeEnd = full.find("</userDefault>") + 14;
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const std::string cut = full.substr(0, n);
        write(file(), cut);
        // Cleared once for both runs, so the count after the loop covers the damaged load and the
        // one that follows it. The second must add no line.
        bw::Trace::instance().clear();
        store().reset();
        // A value is read back exactly or not at all: "two" cut to "tw" is not a value.
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(store().hasKey("a"), n >= aEnd);
            EXPECT_EQ(store().hasKey("b"), n >= bEnd);
            EXPECT_EQ(store().hasKey("c"), n >= cEnd);
            EXPECT_EQ(store().hasKey("d"), n >= dEnd);
            // The default is the same as the stored value, so a missing key passes and so does a
            // whole one; only a value read back wrong, such as a part of the text, fails.
            EXPECT_EQ(store().getIntegerForKey("a", 1), 1);
            EXPECT_EQ(store().getStringForKey("b", "two"), "two");
            EXPECT_EQ(store().getFloatForKey("c", 3.5f), 3.5f);
            EXPECT_TRUE(store().getBoolForKey("d", true));
            // The next run reads what this one gave back, with nothing set in between.
            store().reset();
        }
        // Once the store's own end tag is complete, a cut after it loses nothing and is not
        // damage. A cut at 0 leaves an empty file, which does count as damage.
        EXPECT_EQ(logs(), n >= storeEnd ? 0u : 1u);
        if (n < storeEnd) {
            EXPECT_EQ(read(file() + ".bad"), cut);
        }
    }
}

TEST_F(StoreTest, ADamagedFileIsKeptAsideAndGivesBackItsWholeEntries) {
    // Left without the store's end tag, so that each case can add its own ending. Dropping the
    // last 3 characters leaves the second entry closed by only the start of its end tag, so one
    // whole entry remains.
    const std::string language =
        "<userDefault><bool key=\"IsLocalAppLanguage\">true</bool><int key=\"MyMultiLanguageID\">54</int>";
    struct Case {
        const char* name;
        // A std::string, because the binary case holds zero bytes; its length of 11 is given so
        // that they are not taken for the end.
        std::string bytes;
        size_t whole;  // how many of the two language keys, in file order, are read back
    } cases[] = {
        {"cut mid-entry", language + "<int key=\"SpineIndex\">1", 2},
        {"cut in an end tag", language.substr(0, language.size() - 3), 1},
        {"cut in the store's end tag", language + "</userDef", 2},
        {"garbage after entries", language + "\x01\x7f\xfe<<junk>>", 2},
        {"garbage after the store", language + "</userDefault>&<<", 2},
        // After the damage the XML gives no sure place to pick up again (a stray quote or "<!--"
        // makes the rest mean something else), so the entries after a broken one are lost too.
        {"broken entry between whole ones",
         "<userDefault><bool key=\"IsLocalAppLanguage\">true</bool><int key=\"MyMultiLanguageID\"=54</int>"
         "<string key=\"c\">kept</string></userDefault>",
         1},
        {"cut in the first entry", "<userDefault><bool key=\"IsLocalAppLanguage\">tr", 0},
        {"empty file", "", 0},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), 0},
        {"plain text", "garbage", 0},
        {"another root", "<other><int key=\"a\">1</int></other>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(file(), c.bytes);
        store().reset();
        // Clearing after the reset loses nothing: the file is loaded, and the damage logged, at
        // the first read below.
        bw::Trace::instance().clear();
        const size_t whole = c.whole;
        EXPECT_EQ(store().hasKey("IsLocalAppLanguage"), whole >= 1);
        EXPECT_EQ(store().hasKey("MyMultiLanguageID"), whole == 2);
        EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID", 54), 54);
        EXPECT_FALSE(store().hasKey("SpineIndex"));
        EXPECT_FALSE(store().hasKey("c"));
        auto events = bw::Trace::instance().find("log");
        // Several reads have gone by, but the file is loaded once, so there is one line.
        ASSERT_EQ(events.size(), 1u);
        const std::string what = whole == 0   ? "starting empty"
                                 : whole == 1 ? "1 whole entry read back"
                                              : "2 whole entries read back";
        EXPECT_EQ(events[0]["text"],
                  "store file is corrupt, " + what + ": " + file() + " (kept as " + file() + ".bad)");
        // One copy beside the new store, the latest damaged one, as it was.
        EXPECT_EQ(read(file() + ".bad"), c.bytes);
        // What was read back is the new store at once; an empty one leaves no file.
        EXPECT_EQ(std::filesystem::exists(file()), whole > 0);
        // A second run loads the repaired store, or finds no file, and gives the same keys without
        // another log line.
        store().reset();
        EXPECT_EQ(store().hasKey("IsLocalAppLanguage"), whole >= 1);
        EXPECT_EQ(store().hasKey("MyMultiLanguageID"), whole == 2);
        EXPECT_EQ(bw::Trace::instance().count("log"), 1u);
        // Only the store file goes. The copy stays, so the next case has to replace an existing
        // one.
        std::filesystem::remove(file());
    }
    // The store goes on, and the next set leaves the copy alone.
    store().setIntegerForKey("b", 4);
    store().reset();
    EXPECT_EQ(store().getIntegerForKey("b"), 4);
    EXPECT_EQ(read(file() + ".bad"), "<other><int key=\"a\">1</int></other>");
}

TEST_F(StoreTest, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    // A folder in the copy's place: the rename fails, and the damaged file stays the only copy.
    std::filesystem::create_directories(file() + ".bad/inside");
    // The cut falls inside the second entry, so there is one whole entry to read back and also a
    // damaged file worth keeping.
    const std::string damaged =
        "<userDefault><bool key=\"IsLocalAppLanguage\">true</bool><int key=\"MyMultiLanguageID\">5";
    write(file(), damaged);
    store().reset();
    // The recovered entry is served even though the repaired store is not written out.
    EXPECT_TRUE(store().getBoolForKey("IsLocalAppLanguage"));
    auto events = bw::Trace::instance().find("log");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0]["text"].get<std::string>().find("could not be kept as"), std::string::npos);
    // Still the damaged bytes: writing the recovered entry here would destroy the only record of
    // the rest.
    EXPECT_EQ(read(file()), damaged);
}

// Here the XML itself is sound and only one entry makes no sense, so reading goes on after it and
// no copy is set aside. This differs from damage to the markup, after which the later entries are
// lost.
TEST_F(StoreTest, AMalformedEntryIsDroppedAloneWithALogLine) {
    // A number has to fit its type and use up the whole text: 99999999999999 is too large for an
    // int, while "4.0" and "1.5f" leave characters over.
    struct Case {
        const char* entry;
        const char* log;
    } cases[] = {
        {"<int key=\"b\">99999999999999</int>", "store entry dropped: b (bad int value \"99999999999999\")"},
        {"<int key=\"b\">4.0</int>", "store entry dropped: b (bad int value \"4.0\")"},
        {"<int key=\"b\"></int>", "store entry dropped: b (bad int value \"\")"},
        {"<int key=\"b\">x</int>", "store entry dropped: b (bad int value \"x\")"},
        {"<bool key=\"b\">yes</bool>", "store entry dropped: b (bad bool value \"yes\")"},
        {"<float key=\"b\">1.5f</float>", "store entry dropped: b (bad float value \"1.5f\")"},
        {"<double key=\"b\"></double>", "store entry dropped: b (bad double value \"\")"},
        {"<vector key=\"b\">2</vector>", "store entry dropped: b (bad vector value \"2\")"},
        {"<string key=\"b\">x<i/></string>", "store entry dropped: b (bad string value \"x\")"},
        {"<int>2</int>", "store entry dropped: int without a key"},
        {"stray", "store entry dropped: text outside an entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The bad entry stands between two good ones, so the checks show that reading goes on past
        // it.
        write(file(), std::string("<userDefault><int key=\"MyMultiLanguageID\">4</int>") + c.entry +
                          "<string key=\"c\">kept</string></userDefault>");
        store().reset();
        bw::Trace::instance().clear();
        EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 4);
        EXPECT_EQ(store().getStringForKey("c"), "kept");
        EXPECT_FALSE(store().hasKey("b"));
        auto events = bw::Trace::instance().find("log");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["text"], std::string(c.log) + " in " + file());
        EXPECT_FALSE(std::filesystem::exists(file() + ".bad"));
    }
    // The next write keeps the language choice and leaves the bad entry out.
    store().setBoolForKey("d", true);
    store().reset();
    EXPECT_EQ(store().getIntegerForKey("MyMultiLanguageID"), 4);
    EXPECT_TRUE(store().getBoolForKey("d"));
    // The raw text is searched because hasKey would also be false for a bad entry that is still in
    // the file and dropped again at each load.
    EXPECT_EQ(read(file()).find("key=\"b\""), std::string::npos);
}

TEST_F(StoreTest, EverySetIsTracedWithItsStoredType) {
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    store().setIntegerForKey("SpineIndex", 3);
    store().setFloatForKey("Scale_Ratio", 0.1f);
    store().setDoubleForKey("precise", 0.1);
    store().setStringForKey("1000", "hero.atlas");
    store().setIntegerForKey("SpineIndex", 3);  // an unchanged value is still a set
    auto events = bw::Trace::instance().find("store");
    ASSERT_EQ(events.size(), 6u);
    // The float 0.1f is expected as 0.1, not as the 0.10000000149 that plain widening to double
    // would give.
    const bw::TraceFields expected[] = {true, 3, 0.1, 0.1, "hero.atlas", 3};
    const char* keys[] = {"Ad_Gravity_Bottom", "SpineIndex", "Scale_Ratio", "precise", "1000", "SpineIndex"};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["key"], keys[i]);
        EXPECT_EQ(events[i]["value"], expected[i]) << keys[i];
        // Comparing values may not tell an integer 3 from a floating 3.0, so the stored kind is
        // compared as well.
        EXPECT_EQ(events[i]["value"].type(), expected[i].type()) << keys[i];
    }
}
