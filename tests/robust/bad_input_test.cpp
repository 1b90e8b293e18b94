// Bad input from the disk, the assets and the host: each case launches the game on it, checks the
// log line that names the problem, and checks that the game goes on (the main screen comes up and
// frames keep stepping).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Globals.h"
#include "app/Toolkit.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/user_default.h"
#include "host/host_bridge.h"
#include "host/native_callbacks.h"
#include "host/runner.h"
#include "png_bytes.h"
#include "robust_harness.h"

namespace {

using AppHarness = robusttest::GameHarness;

// The smallest table the launch accepts. The test body writes it for each case, so a case that is
// not about the table starts from a good one.
const char* const kTable = R"(<plist><dict><key>Good Work...</key><array>)"
                           R"(<string>a</string><string>b</string></array></dict></plist>)";

// A store cut short in its third entry: the language choice before the cut is whole.
const char* const kCutStore =
    "<userDefault><bool key=\"IsLocalAppLanguage\">true</bool>"
    "<int key=\"MyMultiLanguageID\">4</int><int key=\"SpineIndex\">3";

// One region, `body`, matching the skeleton's one plain attachment. Cases about a broken skeleton
// use it so that the atlas cannot be the cause.
const char* const kAtlas = "hero.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 20, 40\n";

// A skeleton that uses what the runtime does not support: constraints, meshes, paths, clipping,
// deform and draw-order timelines, and keys of kinds it has never heard of.
const char* const kUnsupportedSkeleton = R"({
  "skeleton": {"spine": "4.1.0"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "arm", "bone": "arm", "attachment": "armmesh"}],
  "ik": [{"name": "reach", "bones": ["arm"], "target": "root"}],
  "transform": [{"name": "t", "bones": ["arm"], "target": "root"}],
  "physics": [{"name": "wobble", "bone": "arm"}],
  "skins": {"default": {
    "body": {"body": {"width": 20, "height": 40}},
    "arm": {"armmesh": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                        "vertices": [0, 0, 8, 0, 8, 8], "hull": 3},
            "rail": {"type": "path", "vertexCount": 2, "vertices": [0, 0, 1, 1]},
            "clip": {"type": "clipping", "end": "body", "vertices": [0, 0, 1, 1]}}}},
  "animations": {"Idle": {
    "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                      "wiggle": [{"time": 0.5}]}},
    "deform": {"default": {"arm": {"armmesh": [{"time": 1.5}]}}},
    "drawOrder": [{"time": 0.5, "offsets": [{"slot": "arm", "offset": -1}]}],
    "physics": {"wobble": {"inertia": [{"time": 2}]}}
  }}
})";

// One row of the table. The test body runs `before`, the launch, `atSplash`, a quarter second of
// play, `during`, the search for `logs`, then `check`. A null function skips its step, and an
// empty `logs` asks for no line.
struct Case {
    const char* name;
    /// Prepares the assets, the store or the host before the launch.
    std::function<void(AppHarness&, const std::string& assets)> before;
    /// Acts on the running game.
    std::function<void(AppHarness&)> during;
    /// Log lines (or their beginnings) that must appear.
    std::vector<std::string> logs;
    /// Anything else the case promises.
    std::function<void(AppHarness&)> check;
    /// What the splash, the first screen, shows of "Default.png" right after the launch.
    std::function<void(bw::Texture2D* splash)> atSplash = nullptr;
};

// A case shows as its name wherever the test framework prints the parameter (the listing ctest
// reads names from, a failure), not as the bytes of its functions.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void write(const std::string& dir, const std::string& name, const std::string& bytes) {
    robusttest::writeFile(dir, name, bytes);
}

// Sends the text the way the host does, then steps one frame so that the engine takes the call up
// before the caller looks at the result.
void banner(AppHarness& h, const std::string& text) {
    bwhost::NativeCallbacks::deliver(bwhost::kScaleMyView, text);
    h.frames(1);
}

// Builds a case for banner text that must be refused: the log quotes the text, and both the
// scene's scale and the stored ratio stay at 1. The lambda keeps the bare pointer, so `text` must
// outlive the table, as string literals do.
Case bannerCase(const char* name, const char* text) {
    return {name,
            nullptr,
            [text](AppHarness& h) { banner(h, text); },
            {std::string("ScaleMyView: ignoring banner text \"") + text + "\""},
            [](AppHarness& h) {
                EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);
                EXPECT_FLOAT_EQ(bw::UserDefault::getInstance().getFloatForKey("Scale_Ratio"), 1.0f);
            }};
}

// Builds a case for a device language the table does not know. The code is set before the launch,
// because the language is chosen while starting. As with `bannerCase`, `code` must be a literal or
// live as long as the table.
Case languageCase(const char* name, const char* code) {
    return {name,
            [code](AppHarness&, const std::string&) { bwhost::setDeviceLanguage(code); },
            nullptr,
            {std::string("device language \"") + code + "\" is not in the language table, using English"},
            [](AppHarness& h) {
                // English is also what the code "EN" might be taken to mean, so this number alone
                // would not show that the capitals were refused; the expected log line does.
                EXPECT_EQ(LanguageID, 13);
                EXPECT_EQ(h.hostArgs("call_multilang").front(), "13");
            }};
}

// The texture the splash drew ("Default.png"), whether real or the placeholder.
bw::Texture2D* splashTexture(AppHarness& h) {
    // Takes the first sprite the search meets, so this is meaningful right after the launch, while
    // the splash is up. With no sprite the cast yields null and so does the function, which the
    // test body asserts against.
    bw::Node* n = h.find([](bw::Node* node) { return dynamic_cast<bw::Sprite*>(node) != nullptr; });
    auto* sprite = dynamic_cast<bw::Sprite*>(n);
    return sprite ? sprite->getTexture() : nullptr;
}

// Needs a non-null texture; the test body asserts that before it calls any `atSplash`.
void expectPlaceholder(bw::Texture2D* splash) {
    EXPECT_TRUE(splash->isPlaceholder());
}

// The fields are given by position: a null in the second, third or fifth place skips that step,
// and a row that stops after the fifth has no splash check.
const Case kCases[] = {
    {"MissingAssetFolder",
     [](AppHarness& h, const std::string&) {
         // The test body has already written a good language table into its own assets folder.
         // These options point the game at a folder that does not exist, which is why even that
         // table is reported as unreadable.
         bwhost::RunnerOptions o;
         o.assets = h.writableDir() + "no-such-folder";
         o.writable = h.writableDir();
         bwhost::applyOptions(o);
     },
     nullptr,
     {"asset folder not found: ", "missing image: Default.png",
      "cannot read property list: MultiLanguage.plist"},
     nullptr},
    {"CorruptStore",
     [](AppHarness& h, const std::string&) { write(h.writableDir(), "UserDefault.xml", kCutStore); },
     nullptr,
     {"store file is corrupt, 2 whole entries read back: "},
     [](AppHarness& h) {
         // The language choice, whole before the cut, is the game's language.
         EXPECT_EQ(LanguageID, 4);
         // The damaged file is kept beside the new store, as it was.
         std::ifstream aside(h.writableDir() + "UserDefault.xml.bad");
         // Stream buffer iterators copy the bytes without skipping white space, so the comparison
         // is exact.
         std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
         EXPECT_EQ(kept, kCutStore);
         // The launch wrote its keys into the store read back, which reads back whole.
         bw::UserDefault::getInstance().reset();
         // Reloading a damaged store writes a log line. Taking the count after `reset` but before
         // the first read lets the last check prove that the reload was silent.
         size_t logs = h.trace().count("log");
         EXPECT_TRUE(bw::UserDefault::getInstance().getBoolForKey("isOpenSettingPanel"));
         EXPECT_EQ(bw::UserDefault::getInstance().getIntegerForKey("MyMultiLanguageID"), 4);
         EXPECT_EQ(h.trace().count("log"), logs);
     }},
    {"StoreOfAnotherKind",
     [](AppHarness& h, const std::string&) {
         // The length is given because the data holds zero bytes: 8 bytes of PNG signature and 3
         // zeros make 11. Built from the pointer alone, the string would end at the first zero.
         write(h.writableDir(), "UserDefault.xml", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
     },
     nullptr,
     {"store file is corrupt, starting empty: "},
     nullptr},
    {"CorruptLanguageTable",
     [](AppHarness&, const std::string& assets) {
         // The tags balance here; the fault lies in the value, an integer that is no number where
         // the good table has an array of strings.
         write(assets, "MultiLanguage.plist",
               "<plist><dict><key>Good Work...</key><integer>x</integer></dict></plist>");
     },
     nullptr,
     {"cannot read property list: MultiLanguage.plist"},
     [](AppHarness&) { EXPECT_TRUE(towerPositions.empty()); }},
    {"TruncatedLanguageTable",
     [](AppHarness&, const std::string& assets) {
         std::string table = kTable;
         // The table has 102 characters, so the cut falls at 51, just after the first opening
         // `string` tag, with plist, dict, array and string all left open.
         write(assets, "MultiLanguage.plist", table.substr(0, table.size() / 2));
     },
     nullptr,
     {"cannot read property list: MultiLanguage.plist"},
     [](AppHarness&) { EXPECT_TRUE(towerPositions.empty()); }},
    {"PngThatIsNotAPng",
     [](AppHarness&, const std::string& assets) { write(assets, "Default.png", "GIF89a, not a PNG at all"); },
     nullptr,
     {"unreadable image: Default.png (not a PNG file)"},
     nullptr,
     expectPlaceholder},
    {"ImageOfZeroByZero",
     [](AppHarness&, const std::string& assets) { write(assets, "Default.png", robusttest::pngBytes(0, 0)); },
     nullptr,
     {"unreadable image: Default.png ("},
     nullptr,
     expectPlaceholder},
    {"ImageOf8192By4096",
     [](AppHarness&, const std::string& assets) {
         // 8192 * 4096 is 33554432 pixels, exactly the total quoted in the refusal message of the
         // next case, so this pins the limit as inclusive.
         write(assets, "Default.png", robusttest::pngBytes(8192, 4096));
     },
     nullptr,
     {},
     nullptr,
     [](bw::Texture2D* splash) {
         // A large picture is no fault: it is shown as it is.
         EXPECT_FALSE(splash->isPlaceholder());
         EXPECT_EQ(splash->getPixelsWide(), 8192);
         EXPECT_EQ(splash->getPixelsHigh(), 4096);
     }},
    // A valid file of 33 MB (1 MB compressed) that would decode to a gigabyte, then be copied into
    // a texture: refused from its header, before anything is allocated.
    {"ImageOf16384By16384",
     [](AppHarness&, const std::string& assets) {
         // Each side is at the permitted 16384, so the refusal comes from the total: 268435456
         // pixels, eight times the limit.
         write(assets, "Default.png", robusttest::pngBytes(16384, 16384));
     },
     nullptr,
     {"unreadable image: Default.png (too large: 16384 x 16384 pixels, at most 16384 x 16384 and 33554432 in "
      "all)"},
     nullptr,
     expectPlaceholder},
    {"ImageOf8192By8192",
     [](AppHarness&, const std::string& assets) {
         // Both sides are well within the limit per side, but 67108864 pixels is twice the
         // permitted total.
         write(assets, "Default.png", robusttest::pngBytes(8192, 8192));
     },
     nullptr,
     {"unreadable image: Default.png (too large: 8192 x 8192 pixels"},
     nullptr,
     expectPlaceholder},
    {"StoreWithOneMalformedEntry",
     [](AppHarness& h, const std::string&) {
         // The file is well formed and just one value is bad: 99999999999999 does not fit a 32-bit
         // int. That entry is dropped and the others are kept, unlike a file cut short, which
         // counts as corrupt.
         write(
             h.writableDir(), "UserDefault.xml",
             "<userDefault><bool key=\"IsLocalAppLanguage\">true</bool><int key=\"MyMultiLanguageID\">4</int>"
             "<int key=\"Scale_Ratio\">99999999999999</int></userDefault>");
     },
     nullptr,
     {"store entry dropped: Scale_Ratio (bad int value \"99999999999999\")"},
     [](AppHarness& h) {
         // The language choice survives the launch's writes.
         EXPECT_EQ(LanguageID, 4);
         // Drops what is held in memory, so the next read comes from the file the launch has
         // written.
         bw::UserDefault::getInstance().reset();
         EXPECT_EQ(bw::UserDefault::getInstance().getIntegerForKey("MyMultiLanguageID"), 4);
         // A bad entry does not condemn the file, so no copy is set aside as it is for a corrupt
         // store.
         EXPECT_FALSE(std::filesystem::exists(h.writableDir() + "UserDefault.xml.bad"));
     }},
    {"SkeletonWithUnknownFeatures",
     [](AppHarness&, const std::string& assets) {
         write(assets, "hero.json", kUnsupportedSkeleton);
         write(assets, "hero.atlas", kAtlas);
     },
     [](AppHarness& h) {
         bw::SkeletonAnimation* hero =
             createSkeletonAnimation(h.scene(), "hero.json", "hero.atlas", 1, {512, 100}, 5);
         // The skipped features must not cost the rest of the skeleton. On failure the assertion
         // leaves just this lambda; the test body still goes on to the log lines.
         ASSERT_FALSE(hero->getState().getData().isEmpty());
         EXPECT_NE(hero->setAnimation(0, "Idle", true), nullptr);
         // The rotation ends at 1 s, but the physics key sits at 2 s and the deform key at 1.5 s.
         // Skipped timelines therefore still count towards the duration, which is the latest key
         // of all.
         EXPECT_NEAR(hero->getAnimationDuration("Idle"), 2.0f, 1e-6);
         h.advance(0.5);
         // The arm turns from 0 to 90 degrees in one second, so half a second gives 45. The
         // tolerance of 1.5 degrees is what it turns in 1/60 s.
         EXPECT_NEAR(hero->findBone("arm")->rotation, 45.0f, 1.5f);
     },
     {"skeleton: ik constraints are not supported, skipped",
      "skeleton: transform constraints are not supported, skipped",
      "skeleton: mesh attachments are not supported, skipped",
      "skeleton: path attachments are not supported, skipped",
      "skeleton: clipping attachments are not supported, skipped",
      "skeleton: bone wiggle timelines are not supported, skipped",
      "skeleton: deform timelines are not supported, skipped",
      "skeleton: draw order timelines are not supported, skipped",
      "skeleton: physics timelines are not supported, skipped"},
     nullptr},
    {"SkeletonWithoutItsAtlas",
     [](AppHarness&, const std::string& assets) { write(assets, "hero.json", kUnsupportedSkeleton); },
     [](AppHarness& h) {
         // The skeleton file is present but no atlas was written. The call still returns an
         // object, one whose data is empty.
         bw::SkeletonAnimation* hero =
             createSkeletonAnimation(h.scene(), "hero.json", "hero.atlas", 1, {512, 100}, 5);
         EXPECT_TRUE(hero->getState().getData().isEmpty());
         // Starting an animation and stepping frames on the empty skeleton must do no harm, since
         // game code may do both without checking the data.
         hero->setAnimation(0, "Idle", true);
         h.advance(0.5);
     },
     {"Error reading atlas file.", "cannot read skeleton atlas hero.atlas: atlas file not found: hero.atlas"},
     nullptr},
    {"SkeletonFileThatIsNotJson",
     [](AppHarness&, const std::string& assets) {
         // The text ends inside an open array. The atlas beside it is good, so the failure must
         // come from the JSON.
         write(assets, "hero.json", "{\"bones\": [");
         write(assets, "hero.atlas", kAtlas);
     },
     [](AppHarness& h) {
         bw::SkeletonAnimation* hero =
             createSkeletonAnimation(h.scene(), "hero.json", "hero.atlas", 1, {512, 100}, 5);
         EXPECT_TRUE(hero->getState().getData().isEmpty());
     },
     {"Error reading skeleton data file.", "cannot read skeleton file hero.json: "},
     nullptr},
    {"AtlasWithABadLine",
     [](AppHarness&, const std::string& assets) {
         write(assets, "hero.json", kUnsupportedSkeleton);
         // The fourth line has `x` where a number belongs, and the expected message names that
         // line. The skeleton file is intact, so the atlas is the one fault.
         write(assets, "hero.atlas", "hero.png\nsize: 64,64\nbody\n  xy: 0, x\n");
     },
     [](AppHarness& h) {
         createSkeletonAnimation(h.scene(), "hero.json", "hero.atlas", 1, {512, 100}, 5);
     },
     {"Error reading atlas file.", "cannot read skeleton atlas hero.atlas: atlas line 4: "},
     nullptr},
    bannerCase("BannerTextEmpty", ""),
    bannerCase("BannerTextLetters", "abc"),
    bannerCase("BannerTextNegative", "-5"),
    bannerCase("BannerTextTooLarge", "1000"),
    bannerCase("BannerTextTrailingLetters", "91abc"),
    languageCase("LanguageCodeOfOneLetter", "e"),
    languageCase("LanguageCodeInCapitals", "EN"),
    languageCase("LanguageCodeInMixedCase", "Fr"),
    {"HostCallbacksInABurstFromAnotherThread",
     nullptr,
     [](AppHarness& h) {
         // The host fires while the engine steps frames; every call runs on the engine's thread,
         // once, in order.
         constexpr int kRounds = 200;
         const std::thread::id engine = std::this_thread::get_id();
         // Atomic because the observer runs on whichever thread does the tracing, possibly the
         // host's.
         std::atomic<int> offThread{0};
         h.trace().setObserver([&](const bw::TraceFields&) {
             if (std::this_thread::get_id() != engine) ++offThread;
         });
         std::atomic<bool> done{false};
         std::thread host([&done] {
             for (int i = 0; i < kRounds; ++i) {
                 // Even rounds send "50" and odd ones "91", 100 of each. The last round is 199,
                 // which is odd, so "91" is the final banner number and the scale checked at the
                 // end is the one it leads to.
                 bwhost::NativeCallbacks::deliver(bwhost::kScaleMyView, i % 2 ? "91" : "50");
                 bwhost::NativeCallbacks::deliver(bwhost::kIsAdColonyAdAvailable);
                 bwhost::NativeCallbacks::deliver(bwhost::kAdColonyVideoShown);
                 bwhost::NativeCallbacks::deliver(bwhost::kSaveShareCallback);
                 bwhost::NativeCallbacks::deliver("NoSuchCallback", "x");
             }
             // Set after the last delivery, so the engine keeps stepping frames for as long as
             // calls may still arrive.
             done = true;
         });
         while (!done) h.frames(1);
         host.join();
         // Calls delivered after the loop's last frame are still waiting; with the host thread
         // joined, one more frame takes up all of them.
         h.frames(1);
         // The observer refers to locals of this lambda, so it must be removed before they go out
         // of scope.
         h.trace().setObserver(nullptr);
         EXPECT_EQ(offThread, 0) << "something was traced on the host's thread";
         EXPECT_EQ(h.logCount("Sharing Done"), size_t{kRounds});
         EXPECT_EQ(h.logCount("91 View Scale"), size_t{kRounds / 2});
         EXPECT_EQ(h.logCount("50 View Scale"), size_t{kRounds / 2});
         EXPECT_EQ(h.logCount("unknown native callback: NoSuchCallback"), size_t{kRounds});
         // Two message events per round, 400 in all. A lost or doubled call would change the
         // count.
         EXPECT_EQ(h.trace().count("message"), size_t{2 * kRounds});
         // The default is true, so reading false proves that the callback stored the value and
         // that the key is not simply absent.
         EXPECT_FALSE(bw::UserDefault::getInstance().getBoolForKey("isAdColonyAdAvailable", true));
         // The last banner number wins.
         h.advance(0.6);
         EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f);
     },
     {"Sharing Done"},
     nullptr},
};

class BadInputTest : public ::testing::TestWithParam<Case> {};

// Runs one row from launch to steady play. The order matters: the assets are in place before
// `before` may damage them, the damage is done before the launch reads them, and the log is
// searched after `during`, which causes some of the lines.
TEST_P(BadInputTest, IsLoggedAndTheGameGoesOn) {
    const Case& c = GetParam();
    AppHarness h;
    std::string assets = h.writableDir() + "assets/";
    bw::FileUtils::instance().setSearchPaths({assets});
    // Written ahead of `before`, so a case can replace the good table with a bad one.
    write(assets, "MultiLanguage.plist", kTable);
    if (c.before) c.before(h, assets);

    h.launch();
    bw::Texture2D* splash = splashTexture(h);
    ASSERT_NE(splash, nullptr) << "the splash shows its picture";
    if (c.atSplash) c.atSplash(splash);
    h.advance(0.25);
    // The trace records scenes in order, so the last entry is the one now showing. Bad input must
    // not keep the game on the splash.
    ASSERT_EQ(h.trace().find("scene").back()["name"], "MainScreen");

    if (c.during) c.during(h);
    for (const std::string& line : c.logs) EXPECT_TRUE(h.logged(line)) << "no log line \"" << line << "...\"";
    if (c.check) c.check(h);

    // The game goes on: frames step, time passes, the main screen stays.
    double before = h.trace().time();
    h.advance(1.0);
    // The traced time must move by exactly what was asked for, which shows that frames were really
    // stepped and none was cut short.
    EXPECT_NEAR(h.trace().time() - before, 1.0, 1e-6);
    EXPECT_EQ(h.trace().find("scene").back()["name"], "MainScreen");
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The framework requires these names to be unique and made of
                             // letters, digits and underscores, so a new row's `name` must keep to
                             // that.
                             return std::string(info.param.name);
                         });

}  // namespace
