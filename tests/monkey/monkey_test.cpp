// The monkey over the whole game, from launch: a fixed set of seeds in every test run, and one long
// run from the environment for scripts/monkey. Then the monkey's own guarantees: a seed replays
// the same game, the event list reads back as written, and the watch sees a leak and a lock.
#include "monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "aims.h"
#include "app/AppEntry.h"
#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/TransitionRoundFade.h"
#include "engine/engine.h"
#include "harness.h"
#include "paint/BoardOpener.h"
#include "paint/DecorationBoard.h"
#include "paint/PaintViewParent.h"
#include "paint/SpriteFloodFill.h"
#include "screens/SettingPanel.h"
#include "walk.h"

namespace {

/// Where a run's event list goes: BW_MONKEY_LOG when set, else build/monkey/seed-S.events.
std::string logPathFor(uint32_t seed) {
    if (const char* p = std::getenv("BW_MONKEY_LOG"); p && *p) return p;
    const char* build = std::getenv("BW_BUILD_DIR");
    std::string dir = std::string(build && *build ? build : "/tmp") + "/monkey";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "/seed-" + std::to_string(seed) + ".events";
}

// ---- the game -------------------------------------------------------------------------------------

struct SeedCase {
    uint32_t seed;
    int events;
};

void PrintTo(const SeedCase& c, std::ostream* os) {
    *os << "seed " << c.seed << ", " << c.events << " events";
}

class MonkeyGame : public ::testing::TestWithParam<SeedCase> {};

// Each seed is a fresh launch played for its events, about 25 minutes of game time; the whole set
// takes about 10 s of the optimised build and 40 s of the sanitized one.
TEST_P(MonkeyGame, PlaysWithoutFault) {
    bwtest::Harness h;
    monkey::Options o;
    o.seed = GetParam().seed;
    o.events = GetParam().events;
    o.logPath = logPathFor(o.seed);
    monkey::Monkey m(o);
    monkey::Report r = m.play();
    EXPECT_FALSE(r.failed) << r.describe();
    if (!r.failed) std::printf("%s\n", r.summary().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyGame,
                         ::testing::Values(SeedCase{1, 1500}, SeedCase{2, 1500}, SeedCase{3, 1500},
                                           SeedCase{4, 1500}, SeedCase{5, 1500}, SeedCase{6, 1500},
                                           SeedCase{7, 1500}, SeedCase{8, 1500}),
                         [](const ::testing::TestParamInfo<SeedCase>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

// Tours: from the level screen into every chore and the coloring book, a stretch of play aimed at
// what a child aims at there, and out by the back key or the home button; every seed visits every
// destination, each of its views and its board, and each must be left for the level screen within
// 15 s. After a chore's first stretch, back on the level screen, the chore's walk-through script
// (tests/fixtures/scripts/<chore>_walk.script, from its "# from the level screen" line) is played
// in the same game and must still reach the chore's done mark: whatever a stretch of random play
// left behind in the game's own state must not stop a child from finishing the chore. The
// finished chores unlock their pages of the coloring book, whose coloring screen is then reached.
class MonkeyTour : public ::testing::TestWithParam<SeedCase> {};

/// Every destination visited, with each of its views and its board, and every chore's walk done.
void expectEverythingReached(const monkey::Report& r) {
    for (const monkey::Destination& d : monkey::destinations()) {
        auto it = r.tour.find(d.name);
        if (it == r.tour.end()) {
            ADD_FAILURE() << d.name << " was never entered; " << r.summary();
            continue;
        }
        const monkey::TourStop& stop = it->second;
        EXPECT_GE(stop.visits, 1) << d.name;
        EXPECT_GT(stop.events, 0) << d.name;
        for (const std::string& m : stop.missed()) ADD_FAILURE() << d.name << ": no stretch reached " << m;
        if (d.walk) {
            EXPECT_EQ(stop.walk, "done") << d.name << ": its walk from the level screen";
        }
    }
}

/// A long tour's reach: every chore that opens a board opens it on at least half of its visits,
/// and each later view of a chore gets at least half the events of the chore's first view.
void expectDeepReach(const monkey::Report& r) {
    for (const monkey::Destination& d : monkey::destinations()) {
        auto it = r.tour.find(d.name);
        if (it == r.tour.end()) continue;
        const monkey::TourStop& stop = it->second;
        if (d.board) {
            EXPECT_GE(2 * stop.boardVisits, stop.visits)
                << d.name << ": its board opened on " << stop.boardVisits << " of " << stop.visits
                << " visits";
        }
        auto events = [&stop](const char* view) {
            auto v = stop.views.find(view);
            return v == stop.views.end() ? 0 : v->second;
        };
        for (size_t k = 1; d.board && k < d.views.size(); ++k)
            EXPECT_GE(2 * events(d.views[k]), events(d.views[0]))
                << d.name << ": " << d.views[k] << " " << events(d.views[k]) << " events, " << d.views[0]
                << " " << events(d.views[0]);
    }
}

TEST_P(MonkeyTour, VisitsEveryDestinationAndLeavesIt) {
    monkey::Report r;
    {
        bwtest::Harness h;
        monkey::Options o;
        o.seed = GetParam().seed;
        o.events = GetParam().events;
        o.tour = true;
        o.walks = true;
        o.logPath = logPathFor(o.seed);
        r = monkey::Monkey(o).play();
    }
    EXPECT_FALSE(r.failed) << r.describe();
    if (r.failed) return;
    std::printf("%s\n", r.summary().c_str());
    expectEverythingReached(r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTour,
                         ::testing::Values(SeedCase{101, 2500}, SeedCase{102, 2500}, SeedCase{103, 2500},
                                           SeedCase{104, 2500}),
                         [](const ::testing::TestParamInfo<SeedCase>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

/// Whether a level screen runs in `s`, through the scenes of transitions.
bool levelScreenIn(bw::Scene* s) {
    if (!s) return false;
    if (auto* t = dynamic_cast<bw::TransitionScene*>(s))
        return levelScreenIn(t->getInScene()) || levelScreenIn(t->getOutScene());
    for (bw::Node* c : s->getChildren())
        if (c->getClassName() == "LevelScreen" && c->isRunning()) return true;
    return false;
}

// A walk script played from launch reaches its "# from the level screen" line on a level screen
// that has stood the frames the tour waits for before it plays the rest: the level screen's
// effects draw from the random source at set moments, and the chore's own draws must come out as
// the script expects.
TEST(MonkeyWalks, EachScriptLeavesTheLevelScreenAtTheAgeTheTourStartsIt) {
    for (const monkey::Destination& d : monkey::destinations()) {
        if (!d.walk) continue;
        const std::string name = std::string(d.walk) + "_walk.script";
        SCOPED_TRACE(name);
        bwtest::Harness h;
        std::vector<bwhost::ScriptCommand> tail;
        std::string error;
        ASSERT_TRUE(bwtest::walkFromLevelScreen(name, tail, error)) << error;
        std::ifstream in(bwtest::walkScriptPath(name));
        std::vector<bwhost::ScriptCommand> all;
        ASSERT_TRUE(bwhost::parseScript(in, all, error)) << error;
        std::unique_ptr<bw::Application> app = createGameApplication();
        app->applicationDidFinishLaunching();
        int age = -1;
        for (const bwhost::ScriptCommand& c : all) {
            if (c.line >= tail.front().line) break;
            if (c.name == "seed") {
                bw::Random::seed(static_cast<uint32_t>(c.numbers[0]));
            } else if (c.name == "tap") {
                h.tap(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
            } else if (c.name == "wait") {
                for (long i = std::lround(c.numbers[0] * 60); i > 0; --i) {
                    h.frames(1);
                    age = levelScreenIn(h.scene()) ? age + 1 : -1;
                }
            } else {
                FAIL() << "line " << c.line << ": the way to the level screen takes only seed, tap and wait";
            }
        }
        EXPECT_EQ(age, d.walkHubFrames);
    }
}

// scripts/monkey: BW_MONKEY_SEED and BW_MONKEY_EVENTS for a long run (a tour, or free play with
// BW_MONKEY_FREE=1), or BW_MONKEY_REPLAY with an event list to play again. Skipped when neither is
// set. A long tour must also reach deep: the boards on half of the visits, the later views for
// half the events of the first (a short tour's few visits leave that to luck).
TEST(MonkeyLongRun, FromTheEnvironment) {
    const char* replay = std::getenv("BW_MONKEY_REPLAY");
    const char* seed = std::getenv("BW_MONKEY_SEED");
    if (!(replay && *replay) && !(seed && *seed)) GTEST_SKIP() << "set BW_MONKEY_SEED or BW_MONKEY_REPLAY";
    bwtest::Harness h;
    monkey::Options o;
    monkey::Report r;
    if (replay && *replay) {
        std::vector<monkey::Event> events;
        std::string error;
        ASSERT_TRUE(monkey::readEvents(replay, events, error)) << error;
        if (const char* p = std::getenv("BW_MONKEY_LOG"); p && *p) o.logPath = p;
        r = monkey::Monkey(o).replay(events);
    } else {
        o.seed = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
        const char* events = std::getenv("BW_MONKEY_EVENTS");
        o.events = events && *events ? std::atoi(events) : 10000;
        const char* free = std::getenv("BW_MONKEY_FREE");
        o.tour = !(free && *free && std::string(free) != "0");
        o.walks = o.tour;
        o.logPath = logPathFor(o.seed);
        r = monkey::Monkey(o).play();
    }
    EXPECT_FALSE(r.failed) << r.describe();
    if (r.failed) return;
    std::printf("%s\n", r.summary().c_str());
    if (!r.tour.empty()) {
        expectEverythingReached(r);
        expectDeepReach(r);
    }
}

// Event lists that once found a fault (tests/monkey/found): each now plays without one, and still
// reaches the screens its notes name ("... in LevelScreen"), so that a list gone off its targets
// does not pass for nothing. A list is named by its file's stem, in the test's name and its value.
struct FoundList {
    std::string path;
    std::string stem() const { return std::filesystem::path(path).stem().string(); }
};

void PrintTo(const FoundList& list, std::ostream* os) {
    *os << list.stem();
}

std::vector<FoundList> foundLists() {
    std::vector<FoundList> out;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BW_FIXTURES_DIR) + "/../monkey/found", ec))
        if (entry.path().extension() == ".events") out.push_back({entry.path().string()});
    std::sort(out.begin(), out.end(), [](const FoundList& a, const FoundList& b) { return a.path < b.path; });
    return out;
}

class MonkeyFound : public ::testing::TestWithParam<FoundList> {};

TEST_P(MonkeyFound, PlaysClean) {
    std::vector<monkey::Event> events;
    std::string error;
    ASSERT_TRUE(monkey::readEvents(GetParam().path, events, error)) << error;
    bwtest::Harness h;
    monkey::Report r = monkey::Monkey(monkey::Options()).replay(events);
    EXPECT_FALSE(r.failed) << r.describe();
    for (const monkey::Event& e : events) {
        size_t in = e.note.rfind(" in ");
        if (in == std::string::npos) continue;
        std::string screen = e.note.substr(in + 4);
        screen = screen.substr(0, screen.find_first_of(" ,"));
        EXPECT_TRUE(r.screens.count(screen))
            << "the list no longer reaches " << screen << ": " << r.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, MonkeyFound, ::testing::ValuesIn(foundLists()),
                         [](const ::testing::TestParamInfo<FoundList>& info) {
                             std::string name = info.param.stem();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The boards' aims, on a board opened over a stand-in chore as the chores open it: the taps land on
// the panel's icons and items and the done button, the drags end on the canvas.
class StandInChore : public bw::Layer, public PaintViewParent {
  public:
    static StandInChore* create() {
        auto* l = new StandInChore();
        return bw::autoreleased(l, l->init());
    }
    void SetPaintPhoto(const std::string&) override {}
    void PaintDone() override {}
};

TEST(MonkeyAims, TheBoardsAimAtThePanelAndPaintOnTheCanvas) {
    struct Case {
        BoardOpener::Board board;
        int runningview;
        const char* screen;
    };
    for (const Case& c :
         {Case{BoardOpener::Board::One, 1, "PaintView_1"}, Case{BoardOpener::Board::Two, 2, "PaintView_2"}}) {
        SCOPED_TRACE(c.screen);
        bwtest::Harness h;
        Runningview = c.runningview;
        auto* scene = bw::Scene::create();
        auto* chore = StandInChore::create();
        scene->addChild(chore);
        h.runScene(scene);
        bw::Node* board = BoardOpener::open(chore, chore, nullptr, c.board, {});
        ASSERT_NE(board, nullptr);
        h.advance(1.5);
        ASSERT_EQ(board->getClassName(), c.screen);
        const monkey::ScreenAims* aims = monkey::aimsFor(c.screen);
        ASSERT_TRUE(aims && aims->items && aims->places);
        auto* decoration = dynamic_cast<DecorationBoard*>(board);
        ASSERT_NE(decoration, nullptr);
        const std::vector<bw::Node*> items = aims->items(board), places = aims->places(board);
        auto has = [](const std::vector<bw::Node*>& v, const bw::Node* n) {
            return n && std::find(v.begin(), v.end(), n) != v.end();
        };
        EXPECT_TRUE(has(items, decoration->getDoneButton()));
        EXPECT_TRUE(has(items, decoration->getPanel().getSectionIcon(1)));
        EXPECT_TRUE(has(items, decoration->getPanel().getItem(1, 1)));
        EXPECT_TRUE(has(places, decoration->getCanvas()));
    }
}

// ---- the monkey itself ----------------------------------------------------------------------------

/// The lines of a file.
std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The list is written to its file as it is played, and only its last lines are kept in the report;
// the file replays the same game.
TEST(Monkey, ASeedPlaysTheSameGameAndItsListReplaysIt) {
    const std::string dir = logPathFor(11) + ".same";
    std::vector<std::string> paths = {dir + "-first", dir + "-second", dir + "-replayed"};
    monkey::Report first;
    for (int run = 0; run < 2; ++run) {
        bwtest::Harness h;
        monkey::Options o;
        o.seed = 11;
        o.events = 120;
        o.logPath = paths[static_cast<size_t>(run)];
        monkey::Report r = monkey::Monkey(o).play();
        if (run == 0) first = r;
    }
    const std::vector<std::string> lines = linesOf(paths[0]);
    ASSERT_GT(lines.size(), 120u);
    EXPECT_EQ(first.linesPlayed, lines.size());
    ASSERT_EQ(first.lastLines.size(), monkey::Report::kLastLines);
    EXPECT_TRUE(
        std::equal(first.lastLines.begin(), first.lastLines.end(), lines.end() - monkey::Report::kLastLines));
    EXPECT_EQ(linesOf(paths[1]), lines);
    {
        bwtest::Harness h;
        std::vector<monkey::Event> events;
        std::string error;
        ASSERT_TRUE(monkey::readEvents(paths[0], events, error)) << error;
        monkey::Options o;
        o.logPath = paths[2];
        EXPECT_EQ(monkey::Monkey(o).replay(events).linesPlayed, lines.size());
    }
    EXPECT_EQ(linesOf(paths[2]), lines);
    for (const std::string& p : paths) std::remove(p.c_str());
}

TEST(Monkey, EventLinesReadBackAsWritten) {
    const std::vector<std::string> good = {
        "seed 7",
        "wait 0.5000",
        "tap 143.20 495.70 0.0000  # Sprite tag 3 in LevelScreen",
        "drag 100.00 200.00 300.00 400.00 0.5000",
        "pinch 1.00 2.00 3.00 4.00 5.00 6.00 7.00 8.00 0.2500",
        "fingers 0.0333 0.1667 10.00 20.00 30.00 40.00 50.00 60.00",
        "palm 512.00 384.00",
        "key 6",
        "background 2.5000",
        "host ScaleMyView 91",
        "host saveShareCallback",
        "down 212.80 250.00 0",
        "move 610.40 255.00 3",
        "up 610.40 255.00 0",
        "cancel 1.00 2.00 9",
        "random 7",
        "rub 100.00 200.00 300.00 400.00 1.0000",
    };
    for (const auto& line : good) {
        monkey::Event e;
        std::string error;
        ASSERT_TRUE(monkey::Event::parse(line, e, error)) << line << ": " << error;
        EXPECT_EQ(e.toLine(), line);
    }
    const std::vector<std::string> bad = {
        "fly 1 2",    "tap 1 2",   "drag 1 2 3 4 -1", "fingers 0 0 1 2 3", "seed -1",
        "wait abc",   "host",      "fingers 0 0",     "down 1 2 10",       "move 1 2",
        "up 1 2 0.5", "random -1", "rub 1 2 3 4"};
    for (const auto& line : bad) {
        monkey::Event e;
        std::string error;
        EXPECT_FALSE(monkey::Event::parse(line, e, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    monkey::Event e;
    std::string error;
    EXPECT_FALSE(monkey::Event::parse("   # only a note", e, error));
    EXPECT_TRUE(error.empty());
}

// A hub and an away screen that take turns by themselves: the hub leaves 3 s after it enters,
// through the round fade; the away screen comes back to a new hub 1 s after it enters and, when
// told to, keeps a node alive that nobody will ever release.
std::vector<bw::Node*> g_leaked;
bool g_leak = false;

/// A touch listener on the layer, so that the child is not locked out by a deaf screen.
void listen(bw::Node* layer) {
    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](bw::Touch*, bw::Event*) { return true; };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              layer);
}

class TestHub : public bw::Layer {
  public:
    static bw::Scene* createScene();
    std::string getClassName() const override { return "TestHub"; }
    bool init() override;
};

class TestAway : public bw::Layer {
  public:
    static bw::Scene* createScene() {
        auto* s = bw::Scene::create();
        auto* l = new TestAway();
        s->addChild(bw::autoreleased(l, l->init()));
        return s;
    }
    std::string getClassName() const override { return "TestAway"; }
    bool init() override {
        bw::Layer::init();
        addChild(bw::Sprite::create("away.png"));
        listen(this);
        if (g_leak) {
            bw::Node* kept = bw::Node::create();
            kept->retain();
            g_leaked.push_back(kept);
        }
        scheduleOnce([](float) { bw::Director::getInstance()->replaceScene(TestHub::createScene()); }, 1.0f,
                     "back");
        return true;
    }
};

bw::Scene* TestHub::createScene() {
    auto* s = bw::Scene::create();
    auto* l = new TestHub();
    s->addChild(bw::autoreleased(l, l->init()));
    return s;
}

bool TestHub::init() {
    bw::Layer::init();
    addChild(bw::Sprite::create("hub.png"));
    listen(this);
    scheduleOnce(
        [](float) {
            bw::Director::getInstance()->replaceScene(
                TransitionRoundFade::create(1.0f, TestAway::createScene()));
        },
        3.0f, "leave");
    return true;
}

class MonkeyWatch : public ::testing::Test {
  protected:
    void TearDown() override {
        for (bw::Node* n : g_leaked) n->release();
        g_leaked.clear();
        g_leak = false;
    }

    monkey::Report play(std::function<void()> start, int events = 60) {
        monkey::Options o;
        o.seed = 3;
        o.events = events;
        o.hubClass = "TestHub";
        o.visitKey = [] { return std::string("one"); };
        o.start = std::move(start);
        return monkey::Monkey(o).play();
    }

    /// Plays on a scene that `build` fills before it runs.
    monkey::Report playOn(const std::function<void(bw::Scene*)>& build, int events) {
        return play(
            [&build] {
                auto* s = bw::Scene::create();
                build(s);
                bw::Director::getInstance()->runWithScene(s);
            },
            events);
    }

    bwtest::Harness h;
};

TEST_F(MonkeyWatch, HubVisitsCompareEqualUnlessALeftSceneLeaks) {
    for (bool leak : {false, true}) {
        SCOPED_TRACE(leak ? "leaking" : "clean");
        bw::Director::getInstance()->reset();
        g_leak = leak;
        monkey::Report r = play([] { bw::Director::getInstance()->runWithScene(TestHub::createScene()); });
        EXPECT_GE(r.hubChecks, 2);
        EXPECT_EQ(r.failed, leak) << r.describe();
        if (leak) {
            std::printf("%s", r.describe(5).c_str());
            EXPECT_NE(r.failure.find("does not end where"), std::string::npos) << r.failure;
        }
    }
}

TEST_F(MonkeyWatch, LockedOutLongerThanTheLongestLockFails) {
    struct Case {
        const char* name;
        float lockSeconds;    ///< input off from the start for this long
        bool listens;         ///< the screen registers a touch listener
        const char* failure;  ///< empty: the run passes
    };
    const Case cases[] = {
        {"lock of 14.5 s", 14.5f, true, ""},
        {"lock of 15.5 s", 15.5f, true, "input has been off for more than 15.0 s"},
        {"nothing listens", 0, false, "nothing has listened for a touch or a key for more than 15.0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bw::Director::getInstance()->reset();
        monkey::Report r = playOn(
            [&c](bw::Scene* s) {
                auto* l = bw::Layer::create();
                s->addChild(l);
                if (c.listens) listen(l);
                if (c.lockSeconds <= 0) return;
                bw::Director::getInstance()->getEventDispatcher()->setEnabled(false);
                l->scheduleOnce(
                    [](float) { bw::Director::getInstance()->getEventDispatcher()->setEnabled(true); },
                    c.lockSeconds, "unlock");
            },
            40);
        EXPECT_EQ(r.failed, *c.failure != 0) << r.describe();
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
    }
}

// An item held with no finger down, seen through the chores' shared touch frame: a stand-in screen
// whose frame takes an item when a touch begins. Let go when the finger lifts, it plays clean;
// kept after the lift, the run fails once every finger has been up for more than a second.
TEST_F(MonkeyWatch, AnItemHeldWithNoFingerDownForMoreThanASecondFails) {
    for (bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go when the finger lifts" : "kept after the lift");
        bw::Director::getInstance()->reset();
        auto held = std::make_shared<bool>(false);
        static bw::Vec2 point;
        monkey::Report r = playOn(
            [held, letGo](bw::Scene* s) {
                auto* l = bw::Layer::create();
                s->addChild(l);
                SceneProtocol::TouchForms forms;
                forms.holding = [held] { return *held; };
                SceneProtocol::addTouchListener(
                    l, &point, [held](const bw::Vec2&) { *held = true; }, {},
                    [held, letGo](const bw::Vec2&) {
                        if (letGo) *held = false;
                    },
                    forms);
            },
            60);
        EXPECT_EQ(r.failed, !letGo) << r.describe();
        EXPECT_GT(r.heldSeconds, 0) << r.summary();
        if (!letGo) {
            EXPECT_NE(r.failure.find("has held an item with no finger down for more than 1.0 s"),
                      std::string::npos)
                << r.failure;
            EXPECT_LE(r.longestHeldLoose, 1.0 + 2.0 / 60) << r.failure;
        }
    }
}

// Lockouts as the child meets them: a listener that is registered but cannot hear (switched off,
// or left behind by a layer removed without cleanup), input that comes on for one frame in ten
// seconds, and a chore whose only listening part is the settings panel's home button. Each locks
// the child out although a registered listener exists and input is on now and then.
TEST_F(MonkeyWatch, ListenersThatCannotHearAndInputOnForMomentsLockTheChildOut) {
    struct Case {
        const char* name;
        std::function<void(bw::Scene*)> build;
        const char* failure;
    };
    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    const Case cases[] = {
        {"a disabled listener",
         [](bw::Scene* s) {
             auto* l = bw::Layer::create();
             s->addChild(l);
             auto* listener = bw::EventListenerTouchOneByOne::create();
             listener->onTouchBegan = [](bw::Touch*, bw::Event*) { return true; };
             listener->setEnabled(false);
             bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                 listener, l);
         },
         "nothing has listened for a touch or a key for more than 15.0 s"},
        {"a listener left by a layer removed without cleanup",
         [](bw::Scene* s) {
             auto* keeper = bw::Node::create();
             s->addChild(keeper);
             auto* l = bw::Layer::create();
             keeper->addChild(l);
             listen(l);
             // The layer lives on (retained), off the stage; its listener stays registered.
             l->retain();
             g_leaked.push_back(l);
             keeper->scheduleOnce([l](float) { l->removeFromParentAndCleanup(false); }, 0.5f, "drop");
         },
         "nothing has listened for a touch or a key for more than 15.0 s"},
        {"input on for one frame in ten seconds",
         [](bw::Scene* s) {
             auto* l = bw::Layer::create();
             s->addChild(l);
             listen(l);
             auto* d = bw::Director::getInstance()->getEventDispatcher();
             d->setEnabled(false);
             l->schedule(
                 [l, d](float) {
                     d->setEnabled(true);
                     l->scheduleOnce([d](float) { d->setEnabled(false); }, 1.0f / 60, "off again");
                 },
                 10.0f, "on for a frame");
         },
         "input has been off for more than 15.0 s of game time, on only for moments in between"},
        {"only the settings panel's home button listens",
         [](bw::Scene* s) {
             auto* l = bw::Layer::create();
             s->addChild(l);
             isMainScreen = false;
             // Out of reach, so that the monkey's taps cannot take it home; it still listens.
             auto* panel = SettingPanel::create();
             panel->setPosition(-10000, -10000);
             l->addChild(panel, 50);
         },
         "only the settings panel has listened for a touch or a key for more than 15.0 s"},
    };
    const bool wasMainScreen = isMainScreen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bw::Director::getInstance()->reset();
        monkey::Report r = playOn(c.build, 60);
        EXPECT_TRUE(r.failed) << r.summary();
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
        dispatcher->setEnabled(true);
    }
    isMainScreen = wasMainScreen;
}

}  // namespace
