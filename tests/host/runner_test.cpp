#include "host/runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/director.h"
#include "engine/engine.h"
#include "harness.h"
#include "host/native_callbacks.h"

namespace {

using bwhost::ScriptCommand;

TEST(RunnerScriptTest, BadLinesStopWithTheirLineNumber) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"# comment\n\ntap 10 x\n", "line 3: bad number 'x'"},
        {"tap 10\n", "line 1: tap takes 2 number(s)"},
        {"wait -1\n", "line 1: time must not be negative"},
        {"wait nan\n", "line 1: bad number 'nan'"},
        {"wait 1e308\n", "line 1: time must be at most 86400 s"},
        {"seed 1.5\n", "line 1: seed must be a whole number from 0 to 4294967295"},
        {"key up\n", "line 1: bad key 'up'"},
        {"shot ../escape.png\n", "line 1: shot takes a bare file name ending in .png"},
        {"shot picture.jpg\n", "line 1: shot takes a bare file name ending in .png"},
        {"drag 1 2 3 4\n", "line 1: drag takes 5 number(s)"},
        // Numbers are plain decimals, as the manual has them: no hexadecimal, no infinities.
        {"wait 0x10\n", "line 1: bad number '0x10'"},
        {"tap 0X1p4 5\n", "line 1: bad number '0X1p4'"},
        {"tap 10 inf\n", "line 1: bad number 'inf'"},
        {"key 0x6\n", "line 1: bad key '0x6'"},
        // A NUL byte is named as such, not quoted into a message that it would cut short.
        {"wait 1\nwa\0it 1\n"s, "line 2: the line holds a NUL byte"},
        {"tap 1 2 # \0\n"s, "line 1: the line holds a NUL byte"},
        {"cancel 1\n", "line 1: cancel takes 2 number(s) and an optional finger"},
        {"up 1 2 3 4\n", "line 1: up takes 2 number(s) and an optional finger"},
        {"down 1 2 1.5\n", "line 1: finger must be a whole number from 0 to 9"},
        {"move 1 2 10\n", "line 1: finger must be a whole number from 0 to 9"},
        {"tap 1 2 1\n", "line 1: tap takes 2 number(s)"},
        // A move of several fingers: x, y and finger for each, every finger named once.
        {"move 1 2 0 3\n",
         "line 1: move takes 2 number(s) and an optional finger, or x, y and finger for each finger"},
        {"wait 1\nmove 1 2 0 3 4\n",
         "line 2: move takes 2 number(s) and an optional finger, or x, y and finger for each finger"},
        {"move 1 2 0 3 4 1 5\n",
         "line 1: move takes 2 number(s) and an optional finger, or x, y and finger for each finger"},
        {"move 1 2 0 3 4 10\n", "line 1: finger must be a whole number from 0 to 9"},
        {"move 1 2 -1 3 4 1\n", "line 1: finger must be a whole number from 0 to 9"},
        {"move 1 2 0 3 4 0.5\n", "line 1: finger must be a whole number from 0 to 9"},
        {"move 1 2 1 3 4 0 5 6 1\n", "line 1: finger 1 moves twice in one event"},
        {"down 1 2 0 3 4 1\n", "line 1: down takes 2 number(s) and an optional finger"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.script);
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(bwhost::parseScript(in, cmds, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(RunnerScriptTest, GoodScriptParsesEveryCommand) {
    std::istringstream in(
        "seed 7\nwait 2.5   # a comment\ntap 512 384\ndown 100 200\nmove 150 220\nup 150 220\n"
        "drag 100 200 300 400 0.5\nkey back\nkey 4\nbackground\nforeground\nhost ScaleMyView 91\nshot "
        "a.png\n");
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(bwhost::parseScript(in, cmds, error)) << error;
    ASSERT_EQ(cmds.size(), 13u);
    EXPECT_EQ(cmds[1].numbers, std::vector<double>{2.5});
    EXPECT_EQ(cmds[7].numbers, std::vector<double>{6});
    EXPECT_EQ(cmds[11].words, (std::vector<std::string>{"ScaleMyView", "91"}));
    EXPECT_EQ(cmds[12].line, 13);
}

TEST(RunnerOptionsTest, OptionsAndTheirErrors) {
    auto parse = [](std::vector<const char*> args, bwhost::RunnerOptions& o, std::string& e) {
        args.insert(args.begin(), "brindlewick");
        return bwhost::parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o, e);
    };
    bwhost::RunnerOptions o;
    std::string e;
    ASSERT_TRUE(parse({"--headless", "--script", "s.txt", "--size", "800x600", "--language", "fr"}, o, e));
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.language, "fr");
    bwhost::RunnerOptions o2;
    EXPECT_FALSE(parse({"--size", "800"}, o2, e));
    EXPECT_FALSE(parse({"--bogus"}, o2, e));
    EXPECT_EQ(e, "unknown option '--bogus'");
    EXPECT_FALSE(parse({"--trace"}, o2, e));

    // A window is at most what a screen can be: every frame and shot is allocated at its size.
    struct Size {
        const char* text;
        bool ok;
    } sizes[] = {{"7680x4320", true}, {"8192x1024", true},  {"1x8192", true}, {"16384x16384", false},
                 {"8193x100", false}, {"8192x4320", false}, {"0x768", false}, {"1024x0x10", false}};
    for (const Size& c : sizes) {
        SCOPED_TRACE(c.text);
        bwhost::RunnerOptions o3;
        EXPECT_EQ(parse({"--size", c.text}, o3, e), c.ok) << e;
    }
    EXPECT_FALSE(parse({"--size", "16384x16384"}, o2, e));
    EXPECT_EQ(e,
              "window size '16384x16384' is larger than a screen can be (at most 8192 pixels a side and "
              "33177600 in all, e.g. 7680x4320)");
}

// A stand-in application: a scene whose layer counts taps, and a native callback.
/// Parses a script that must be good and plays it on `app`, which must run it to the end.
void play(const std::string& script, bw::Application& app) {
    std::istringstream in(script);
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(bwhost::parseScript(in, cmds, error)) << error;
    EXPECT_EQ(bwhost::runCommands(cmds, app), 0);
}

class TapCounter : public bw::Application {
  public:
    int taps = 0;
    std::string scaled;
    bool applicationDidFinishLaunching() override {
        auto* s = bw::Scene::create();
        auto* l = bw::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](bw::Touch*, bw::Event*) {
            ++taps;
            return true;
        };
        bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        bwhost::NativeCallbacks::setHandler("ScaleMyView", [this](const std::string& a) { scaled = a; });
        bw::Director::getInstance()->runWithScene(s);
        return true;
    }
};

// A stand-in application that writes down each touch event as "what finger".
class TouchLog : public bw::Application {
public:
    std::vector<std::string> events;
    bool applicationDidFinishLaunching() override {
        auto* s = bw::Scene::create();
        auto* l = bw::EventListenerTouchOneByOne::create();
        auto note = [this](const char* what) {
            return [this, what](bw::Touch* t, bw::Event*) { events.push_back(what + std::to_string(t->getId())); };
        };
        l->onTouchBegan = [this](bw::Touch* t, bw::Event*) {
            events.push_back("down" + std::to_string(t->getId()));
            return true;
        };
        l->onTouchMoved = note("move");
        l->onTouchEnded = note("up");
        l->onTouchCancelled = note("cancel");
        bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        bw::Director::getInstance()->runWithScene(s);
        return true;
    }
};

TEST(RunnerPlayTest, TouchCommandsNameTheirFingerAndTheHostCancels) {
    bwtest::Harness h;
    TouchLog app;
    play("down 10 10\ndown 20 20 1\nmove 30 30 1\nmove 15 15\ncancel 30 30 1\nup 15 15 0\n", app);
    EXPECT_EQ(app.events, (std::vector<std::string>{"down0", "down1", "move1", "move0", "cancel1", "up0"}));
}

// Two fingers moved by one command arrive in one event, as a pinch does on a screen.
TEST(RunnerPlayTest, AMoveOfSeveralFingersIsOneEvent) {
    bwtest::Harness h;
    // Each moved call written down as its touches, "finger:x,y" in design points.
    struct Pinch : bw::Application {
        std::vector<std::vector<std::string>> moves;
        bool applicationDidFinishLaunching() override {
            auto* s = bw::Scene::create();
            auto* l = bw::EventListenerTouchAllAtOnce::create();
            l->onTouchesMoved = [this](const std::vector<bw::Touch*>& touches, bw::Event*) {
                moves.emplace_back();
                for (bw::Touch* t : touches)
                    moves.back().push_back(std::to_string(t->getId()) + ":" +
                                           std::to_string(std::lround(t->getLocation().x)) + "," +
                                           std::to_string(std::lround(t->getLocation().y)));
            };
            bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
            bw::Director::getInstance()->runWithScene(s);
            return true;
        }
    };
    Pinch app;
    play("down 512 400 0\ndown 512 300 1\nmove 512 414 0 512 294 1\nmove 520 420 1\n", app);
    EXPECT_EQ(app.moves, (std::vector<std::vector<std::string>>{{"0:512,414", "1:512,294"}, {"1:520,420"}}));
}

TEST(RunnerPlayTest, CommandsDriveTheGameOnTheTestClock) {
    bwtest::Harness h;
    TapCounter app;
    play("wait 1.5\ntap 10 10\ndrag 0 0 100 100 0.5\nhost ScaleMyView 91\n", app);
    EXPECT_EQ(app.taps, 2);
    EXPECT_EQ(app.scaled, "91");
    EXPECT_NEAR(bw::Director::getInstance()->getTotalTime(), 2.0 + 1.0 / 60, 1e-9);
}

// What a headless run of a script file showed: its exit code, whether the game was launched, and
// what it told on standard error.
struct HeadlessRun {
    int rc = 0;
    bool launched = false;
    std::string err;
};

// Plays `text` as a script file headless, with `writable` as the writable folder and a stand-in
// application made by `make`.
HeadlessRun playHeadless(
    bwtest::Harness& h, const std::string& text, const std::string& writable,
    std::function<std::unique_ptr<bw::Application>()> make = [] { return std::make_unique<TapCounter>(); }) {
    HeadlessRun run;
    bwhost::RunnerOptions o;
    o.headless = true;
    o.script = h.writableDir() + "s.script";
    o.writable = writable;
    EXPECT_TRUE(bw::FileUtils::writeFileAtomically(o.script, text));
    testing::internal::CaptureStderr();
    run.rc = bwhost::runHeadless(o, [&] {
        run.launched = true;
        return make();
    });
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// A writable folder that cannot be made or written: every store write and picture would be lost,
// so the runner says so on standard error and stops, before the game runs, with a non-zero exit.
TEST(RunnerWritableTest, AnUnusableWritableFolderIsToldAndStopsTheRun) {
    bwtest::Harness h;
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(h.writableDir() + "a-file", "x"));
    const std::string writable = h.writableDir() + "a-file/store";
    HeadlessRun run = playHeadless(h, "wait 0.5\n", writable);
    EXPECT_EQ(run.rc, 2);
    EXPECT_FALSE(run.launched);
    EXPECT_NE(run.err.find("brindlewick: the writable folder " + writable + "/ cannot be created: "),
              std::string::npos)
        << run.err;
}

// A bad line stops the run before the game launches, with its line number and exit 2.
TEST(RunnerScriptTest, ABadLineStopsTheRunBeforeTheLaunch) {
    bwtest::Harness h;
    HeadlessRun run = playHeadless(h, "down 1 2 0\nmove 1 2 0 3 4 12\n", h.writableDir());
    EXPECT_EQ(run.rc, 2);
    EXPECT_FALSE(run.launched);
    EXPECT_EQ(run.err, "brindlewick: " + h.writableDir() +
                           "s.script: line 2: finger must be a whole number from 0 to 9\n");
}

// A folder that takes the probe but refuses a write later (here the store's name is taken by a
// folder): the run plays to its end, then says how many writes were lost and exits with 1.
TEST(RunnerWritableTest, AWriteLostDuringTheRunMakesTheExitNonZero) {
    bwtest::Harness h;
    std::filesystem::create_directories(h.writableDir() + "UserDefault.xml");
    HeadlessRun run = playHeadless(h, "wait 0.5\n", h.writableDir(), [] {
        struct Storing : TapCounter {
            bool applicationDidFinishLaunching() override {
                bw::UserDefault::getInstance().reset();
                bw::UserDefault::getInstance().setIntegerForKey("MyMultiLanguageID", 4);
                return TapCounter::applicationDidFinishLaunching();
            }
        };
        return std::unique_ptr<bw::Application>(new Storing());
    });
    EXPECT_EQ(run.rc, 1);
    EXPECT_NE(run.err.find("brindlewick: 1 write(s) into the writable folder " + h.writableDir()),
              std::string::npos)
        << run.err;
}

}  // namespace
