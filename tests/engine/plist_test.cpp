/*
 * Checks the Value type and the property list reader and writer built on it. The Value tests cover
 * conversion between types, copying and moving. The parser tests feed in text and expect either
 * the whole tree or a null value, with nothing in between. The file tests go through the shared
 * FileUtils and Trace objects to check lookup, the single log line on failure and the round trip
 * through the writer, so their fixture sets up and resets that shared state around each test.
 */
#include "engine/plist.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/file_utils.h"
#include "engine/trace.h"
#include "engine/value.h"

using bw::Value;
using bw::ValueMap;
using bw::ValueVector;

namespace {

// Lets a list be written inside a gtest macro: the parentheses of the call protect commas that
// bare braces would not.
ValueVector vec(std::initializer_list<Value> v) {
    return ValueVector(v);
}

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// Gives each test a new temporary directory as the only search path, and removes it afterwards.
class PlistFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/bw_plist_XXXXXX";
        dir_ = mkdtemp(tmpl);
        bw::FileUtils::instance().setSearchPaths({dir_});
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        // FileUtils is shared by the whole process, so without a reset later tests would search a
        // directory that is deleted on the next line.
        bw::FileUtils::instance().reset();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    void put(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
    size_t logs() const { return bw::Trace::instance().count("log"); }

    std::string dir_;
};

}  // namespace

TEST(ValueTest, ScalarsConvertLikeASettingsFile) {
    // A fraction loses its decimals toward zero, so 2.9 gives 2 and -2.9 gives -2, and 1e12 is
    // held at the int limit. Truth is judged before that cut: 0.1 is true although its int is 0. A
    // string must be a number as a whole, apart from spaces around it, so "12abc" gives 0 where "
    // +7 " gives 7. Lists and maps read as zero or empty text.
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        const char* s;
    } cases[] = {
        {Value(), false, 0, 0, ""},
        {Value(true), true, 1, 1, "true"},
        {Value(false), false, 0, 0, "false"},
        {Value(12), true, 12, 12, "12"},
        {Value(-3), true, -3, -3, "-3"},
        {Value(2.9), true, 2, 2.9, "2.9"},
        {Value(-2.9f), true, -2, double(-2.9f), "-2.9"},
        {Value(0.1f), true, 0, double(0.1f), "0.1"},
        {Value(1e12), true, INT_MAX, 1e12, "1e+12"},
        {Value(-1e12), true, INT_MIN, -1e12, "-1e+12"},
        {Value("12"), true, 12, 12, "12"},
        {Value(" +7 "), true, 7, 7, " +7 "},
        {Value("2.75"), true, 2, 2.75, "2.75"},
        {Value("0"), false, 0, 0, "0"},
        {Value("true"), true, 1, 1, "true"},
        {Value("abc"), false, 0, 0, "abc"},
        {Value("12abc"), false, 0, 0, "12abc"},
        {Value("+-3"), false, 0, 0, "+-3"},
        {Value(ValueVector{Value(1)}), false, 0, 0, ""},
        {Value(ValueMap{{"a", Value(1)}}), false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_FLOAT_EQ(c.v.asFloat(), float(c.d));
        EXPECT_EQ(c.v.asString(), c.s);
    }
    // Kept out of the table because NaN never equals itself, so the comparison of doubles there
    // would fail.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // Asking for a container that the value does not hold gives an empty one.
    EXPECT_TRUE(Value(42).asValueVector().empty());
    EXPECT_TRUE(Value("x").asValueMap().empty());
    // A literal is a char pointer, which C++ would rather convert to bool than to std::string, so
    // the type needs its own constructor for it.
    EXPECT_EQ(Value("lit").getType(), Value::Type::String);  // not taken for a bool
}

TEST(ValueTest, CopiesAreDeepAndSelfAssignmentIsSafe) {
    Value inner(ValueMap{{"list", Value(vec({Value(1), Value("two")}))}});
    Value copy = inner;
    EXPECT_EQ(copy, inner);
    // The list lives inside the map that is being replaced, so the assignment has to secure the
    // new content before it lets go of the old.
    copy = copy.asValueMap().at("list");  // assigning a part of itself
    EXPECT_EQ(copy, Value(vec({Value(1), Value("two")})));
    // The original still has its two elements, so the copy did not share them.
    EXPECT_EQ(inner.asValueMap().at("list").asValueVector().size(), 2u);
    Value moved = std::move(inner);
    EXPECT_TRUE(inner.isNull());  // NOLINT: a moved-from value is null, not a dangling container
    EXPECT_EQ(moved.asValueMap().size(), 1u);
}

TEST(PlistTest, ReadsEveryTypeAndNesting) {
    Value v = bw::parsePlistString(wrap(R"(
<dict>
    <key>name</key><string>Tom &amp; Jerry &lt;3 Grüße ✓</string>
    <key>empty</key><string/>
    <key>blank</key><string> </string>
    <key>count</key><integer>-42</integer>
    <key>plus</key><integer>+5</integer>
    <key>speed</key><real>1.5</real>
    <key>tiny</key><real>-2e-3</real>
    <key>whole</key><real>3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2020-01-02T03:04:05Z</date>
    <key>blob</key><data>
        SGVs
        bG8=
    </data>
    <key>langs</key><array><string>a</string><string>b</string></array>
    <key>nested</key><array><dict><key>x</key><integer>1</integer></dict><array/><dict/></array>
    <key>sub</key><dict><key>deep</key><dict><key>y</key><real>0.25</real></dict></dict>
</dict>)"));
    // Dates stay as text. Data stays in its encoded form with the white space taken out, so the
    // two pieces "SGVs" and "bG8=" join into one string.
    ValueMap expected{
        {"name", Value("Tom & Jerry <3 Grüße ✓")},
        {"empty", Value("")},
        {"blank", Value(" ")},
        {"count", Value(-42)},
        {"plus", Value(5)},
        {"speed", Value(1.5)},
        {"tiny", Value(-2e-3)},
        {"whole", Value(3.0)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"when", Value("2020-01-02T03:04:05Z")},
        {"blob", Value("SGVsbG8=")},
        {"langs", Value(vec({Value("a"), Value("b")}))},
        {"nested", Value(vec({Value(ValueMap{{"x", Value(1)}}), Value(ValueVector{}), Value(ValueMap{})}))},
        {"sub", Value(ValueMap{{"deep", Value(ValueMap{{"y", Value(0.25)}})}})},
    };
    ASSERT_EQ(v.getType(), Value::Type::Map);
    // A key that is absent is compared as a null value instead of making at() throw, so the loop
    // reports each wrong key by name.
    for (const auto& [k, e] : expected)
        EXPECT_EQ(v.asValueMap().count(k) ? v.asValueMap().at(k) : Value(), e) << k;
    // The loop finds wrong or absent keys; the size finds extra ones.
    EXPECT_EQ(v.asValueMap().size(), expected.size());
    // The outer <plist> may be left out.
    EXPECT_EQ(bw::parsePlistString("<array><integer>1</integer></array>"), Value(vec({Value(1)})));
}

TEST(PlistTest, StructuralErrorsGiveNothingAtAll) {
    // The tags are balanced, so depth is the only thing wrong with this text. The parser has to
    // refuse it rather than recurse until the stack runs out.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    const char* cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key><integer>1</integer>",                             // cut off
        "<plist><dict><key>a</key><integer>1</integer><key>b</key></dict></plist>",  // key without value
        "<plist><dict><key>a</key><key>b</key><integer>1</integer></dict></plist>",  // two keys in a row
        "<plist><dict><integer>1</integer></dict></plist>",                          // value without key
        "<plist><dict><key>a</key><integer>abc</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>12abc</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>3000000000</integer></dict></plist>",
        "<plist><dict><key>a</key><integer></integer></dict></plist>",
        "<plist><dict><key>a</key><real>1.2.3</real></dict></plist>",
        "<plist><dict><key>a</key><vector/></dict></plist>",               // unknown element
        "<plist><dict>junk<key>a</key><true/></dict></plist>",             // stray text
        "<plist><dict><key>a</key><string>x<b/></string></dict></plist>",  // element inside a string
        "<plist><dict><key><b/></key><true/></dict></plist>",
        "<plist><dict><key>a</key><true>yes</true></dict></plist>",
        "<plist><array><integer>1</integer><integer>x</integer></array></plist>",
        "<plist><dict/><dict/></plist>",  // two roots
        "<plist></plist>",
        "<other/>",
    };
    // The result must be null even where good entries come before the bad one, as in the array
    // whose second integer is x.
    for (const char* c : cases) EXPECT_TRUE(bw::parsePlistString(c).isNull()) << c;
    EXPECT_TRUE(bw::parsePlistString(deep).isNull());
}

TEST_F(PlistFileTest, BrokenOrMissingFileIsEmptyWithOneLogLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing.plist", nullptr},
        {"broken.plist", "<plist><dict><key>speed</key><real>2</real><key>life</key>"},
        {"late_error.plist",
         "<plist><dict><key>a</key><integer>1</integer><key>b</key><integer>x</integer></dict></plist>"},
        {"array_root.plist", "<plist><array><string>a</string></array></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) put(c.name, c.text);
        // Cleared just before the read, so the count covers this file only.
        bw::Trace::instance().clear();
        // late_error.plist has a good first entry that must not come through. array_root.plist is
        // a valid list, but its root is of the wrong kind for this call.
        EXPECT_TRUE(bw::getValueMapFromFile(c.name).empty());
        ASSERT_EQ(logs(), 1u);
        EXPECT_EQ(bw::Trace::instance().find("log")[0]["text"],
                  std::string("cannot read property list: ") + c.name);
    }
    put("dict_root.plist", "<plist><dict/></plist>");
    bw::Trace::instance().clear();
    EXPECT_TRUE(bw::getValueVectorFromFile("dict_root.plist").empty());
    EXPECT_EQ(logs(), 1u);
    // Reads the file that the loop above wrote, now through the call that fits its root.
    EXPECT_EQ(bw::getValueVectorFromFile("array_root.plist"), vec({Value("a")}));
}

TEST_F(PlistFileTest, LanguageTableIsFoundOnTheSearchPath) {
    // The table is not in the temporary directory, so it has to be found through the second path.
    bw::FileUtils::instance().setSearchPaths({dir_, std::string(BW_FIXTURES_DIR) + "/plist"});
    ValueMap table = bw::getValueMapFromFile("MultiLanguage.plist");
    EXPECT_EQ(logs(), 0u);
    ASSERT_EQ(table.size(), 2u);
    // Indexing a map with [] adds an entry when the key is absent, so the size is checked before
    // these lookups.
    EXPECT_EQ(table["Good Work..."].asValueVector().at(2).asString(), "Gut gemacht...");
    EXPECT_EQ(table["Choose Character"].asValueVector().size(), 3u);
}

TEST_F(PlistFileTest, WrittenMapReadsBackExactly) {
    // 1.0 / 3.0 and DBL_MIN come back equal only if the writer prints enough digits, up to 17 for
    // a double.
    ValueMap m{
        {"text", Value("a<b>&\"c\" ✓\n")},
        {"n", Value(INT_MIN)},
        {"third", Value(1.0 / 3.0)},
        {"small", Value(DBL_MIN)},
        {"f", Value(0.1f)},
        {"yes", Value(true)},
        {"list", Value(vec({Value(1), Value(ValueMap{{"k", Value("v")}}), Value(ValueVector{})}))},
    };
    std::string path = dir_ + "/out.plist";
    ASSERT_TRUE(bw::writeValueMapToFile(m, path));
    ValueMap back = bw::getValueMapFromFile("out.plist");
    EXPECT_EQ(logs(), 0u);
    EXPECT_EQ(back.at("f").asFloat(), 0.1f);  // floats come back as doubles of the same value
    // Taken out of both maps because the reread value is a double and the original a float; its
    // number was checked separately above.
    back.erase("f");
    m.erase("f");
    EXPECT_EQ(Value(back), Value(m));
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A null has no form in a property list: the write is refused and the old file stays.
    EXPECT_FALSE(bw::writeValueMapToFile({{"x", Value()}}, path));
    EXPECT_EQ(logs(), 1u);
    // The file still holds the seven entries of the first write, while m lost one to the erase
    // above, hence the + 1.
    EXPECT_EQ(bw::getValueMapFromFile("out.plist").size(), m.size() + 1);
}
