// The window on a virtual X server: SDL events in, touches, keys and life-cycle calls out, and the
// picture the window shows.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "harness.h"
#include "host/window.h"

// Handed to posix_spawn so that the X server inherits this process's environment.
extern char** environ;

// SDL leaves the D-Bus library's process-wide state to the application, which never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// True for a file of any type, which matters because X displays leave both a socket and a plain
// lock file. Any stat error counts as absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Tries each PATH entry in order and returns the first executable match, or an empty string. With
// "/usr/bin:/bin" and "Xvfb" it tries /usr/bin/Xvfb, moves start to 9, tries /bin/Xvfb, then stops
// as start becomes 14, past the size of 13.
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        std::string candidate = p.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

// A virtual X server of our own on the first free display from :90 to :99.
class XServer {
public:
    bool start(std::string& why) {
        std::string xvfb = findOnPath("Xvfb");
        if (xvfb.empty()) {
            why = "Xvfb is not installed";
            return false;
        }
        for (int n = 90; n <= 99; ++n) {
            std::string num = std::to_string(n);
            // Either trace marks the display as taken. This is only a quick filter; launch settles
            // the race when another server takes the number after this check.
            if (exists("/tmp/.X11-unix/X" + num) || exists("/tmp/.X" + num + "-lock")) continue;
            if (launch(xvfb, n)) {
                display_ = ":" + num;
                return true;
            }
        }
        why = "no X server could be started on displays :90 to :99";
        return false;
    }

    // Does nothing without a running server, so it may follow a failed start or an earlier stop.
    // The server gets about two seconds (200 waits of 10 ms) to leave after SIGTERM, then is
    // killed. Both ways reap the child, so no zombie stays behind.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            // With WNOHANG the call returns 0 while the child still runs and its pid once it has
            // been reaped.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    const std::string& display() const { return display_; }

private:
    // Spawns one server and polls for about five seconds until it is ready. pid_ is set only on
    // success; on failure after the spawn the child has been reaped, so start can go on to the
    // next display.
    bool launch(const std::string& xvfb, int n) {
        std::string num = std::to_string(n);
        std::string disp = ":" + num;
        // The array borrows the text of xvfb and disp, which must live until the spawn, and the
        // null ends it. The screen is larger than the 800 x 600 test window, and the server
        // listens on no TCP port.
        const char* argv[] = {xvfb.c_str(), disp.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // posix_spawn returns the error number itself and does not report through errno.
        int err = posix_spawn(&pid, xvfb.c_str(), &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (err != 0) return false;
        // Ready once its socket is there and the lock names this very server (another one may have
        // taken the display a moment earlier, in which case ours exits).
        for (int i = 0; i < 500; ++i) {
            // The child has exited and this call reaped it, so it must not be killed or waited for
            // again.
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            std::ifstream lock("/tmp/.X" + num + "-lock");
            long owner = 0;
            // The lock holds the owner's pid as space-padded decimal text, which the stream
            // extraction skips over. A file still empty fails the read and is tried again on the
            // next round.
            if (lock >> owner && owner == pid && exists("/tmp/.X11-unix/X" + num)) {
                pid_ = pid;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // SIGKILL can't be ignored, so the blocking wait ends and the display is given up before
        // the next one is tried.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }

    pid_t pid_ = -1;
    std::string display_;
};

struct TouchSeen {
    std::string phase;
    int id;
    bw::Vec2 at;  // design units
};

// A stand-in game: one scene whose listeners write down what reaches them, and a list of things to
// do to the window at given frames (the window runs them between its frames).
class WindowApp : public bw::Application {
public:
    std::vector<TouchSeen> touches;
    std::vector<size_t> movedTogether;  // fingers per move event
    std::vector<std::string> keys;
    std::vector<std::string> life;
    // Keys count from 1, the first call of the scheduled script; a frame without an entry does
    // nothing.
    std::map<int, std::function<void(SDL_Window*)>> atFrame;
    SDL_Window* window = nullptr;

    bool applicationDidFinishLaunching() override {
        // The app is handed no window, so it looks through the low SDL window ids for the one with
        // the expected title. Unknown ids give null and are passed over.
        for (Uint32 id = 1; id < 64 && !window; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w && std::string(SDL_GetWindowTitle(w)) == "Brindlewick") window = w;
        }
        auto* scene = bw::Scene::create();
        auto* d = bw::Director::getInstance()->getEventDispatcher();
        auto* one = bw::EventListenerTouchOneByOne::create();
        // Builds a listener for one phase. The returned lambda copies the pointer, which stays
        // valid because the callers pass string literals.
        auto note = [this](const char* phase) {
            return [this, phase](bw::Touch* t, bw::Event*) { touches.push_back({phase, t->getId(), t->getLocation()}); };
        };
        one->onTouchBegan = [this](bw::Touch* t, bw::Event*) {
            touches.push_back({"began", t->getId(), t->getLocation()});
            return true;
        };
        one->onTouchMoved = note("moved");
        one->onTouchEnded = note("ended");
        one->onTouchCancelled = note("cancelled");
        d->addEventListenerWithSceneGraphPriority(one, scene);
        auto* all = bw::EventListenerTouchAllAtOnce::create();
        all->onTouchesMoved = [this](const std::vector<bw::Touch*>& ts, bw::Event*) { movedTogether.push_back(ts.size()); };
        d->addEventListenerWithSceneGraphPriority(all, scene);
        auto* kb = bw::EventListenerKeyboard::create();
        kb->onKeyPressed = [this](bw::EventKeyboard::KeyCode k, bw::Event*) {
            keys.push_back("down " + std::to_string(static_cast<int>(k)));
        };
        kb->onKeyReleased = [this](bw::EventKeyboard::KeyCode k, bw::Event*) {
            keys.push_back("up " + std::to_string(static_cast<int>(k)));
        };
        d->addEventListenerWithSceneGraphPriority(kb, scene);
        scene->schedule(
            [this](float) {
                // frame_ goes up before the lookup and on every call, whether or not there is an
                // entry, so it keeps step with the frames.
                auto it = atFrame.find(++frame_);
                if (it != atFrame.end() && window) it->second(window);
            },
            "script");
        bw::Director::getInstance()->runWithScene(scene);
        // Reports a failed launch when no window was found, since the scripted steps would then be
        // skipped.
        return window != nullptr;
    }
    void applicationDidEnterBackground() override { life.push_back("background"); }
    void applicationWillEnterForeground() override { life.push_back("foreground"); }

private:
    int frame_ = 0;
};

// Queues a left button event as if it came from the mouse. SDL copies the event, so the local may
// go out of scope. The fields not set here stay zero, and SDL's own record of the mouse position
// and buttons does not change.
void pushButton(SDL_Window* w, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(w);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(SDL_Window* w, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(w);
    // Marks the left button as held, which makes the motion a drag and not a hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Window* w, Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is looked up from the key code in the current layout, so the two fields agree
    // as they would for a real key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// Sends only the notification: the real window is neither minimised nor stripped of focus, so the
// order of events is entirely the test's.
void pushWindowEvent(SDL_Window* w, Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w);
    e.window.event = ev;
    SDL_PushEvent(&e);
}

// Top half red, bottom half blue: the saved picture shows whether rows and channels kept their order.
bool twoColourFrame(std::vector<uint8_t>& rgba, int& w, int& h) {
    bw::Size f = bw::Director::getInstance()->getFrameSize();
    w = static_cast<int>(f.width);
    h = static_cast<int>(f.height);
    // Four bytes per pixel; widening w first keeps the product out of int arithmetic. 800 x 600
    // takes 1,920,000 bytes.
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Byte 0 is red and byte 2 is blue. At a height of 600, rows 0 to 299 are red and 300
            // to 599 are blue.
            p[y < h / 2 ? 0 : 2] = 255;
            p[3] = 255;
        }
    return true;
}

// One X server serves the whole suite, while harness, options and picture path are set up anew for
// each test. Tests script a WindowApp by frame, call run, then examine what the app wrote down and
// the saved picture.
class WindowTest : public ::testing::Test {
protected:
    // A failed start is kept in ready_ and why_, so that each test skips with the reason instead
    // of failing.
    static void SetUpTestSuite() { ready_ = server_.start(why_); }
    static void TearDownTestSuite() { server_.stop(); }

    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "no virtual X server for the window: " << why_;
        // SDL reads these variables when it starts its video and audio, so they must be in place
        // before runWindow.
        setenv("DISPLAY", server_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // SDL's own software renderer, without a GL context behind the window surface either: quick
        // to start, and the same pixels on every machine.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        shot_ = h_.writableDir() + "window.png";
        setenv("BW_WINDOW_SHOT", shot_.c_str(), 1);
        options_.writable = h_.writableDir();
        options_.width = 800;
        options_.height = 600;
    }
    void TearDown() override {
        // The environment belongs to the process, so the frame limit and picture path are removed
        // lest they affect later tests.
        unsetenv("BW_WINDOW_FRAMES");
        unsetenv("BW_WINDOW_SHOT");
    }

    int run(WindowApp& app, int frames) {
        // The frame limit travels through the environment and has to be set before the window
        // runs.
        setenv("BW_WINDOW_FRAMES", std::to_string(frames).c_str(), 1);
        return bwhost::runWindow(options_, app, twoColourFrame);
    }

    static XServer server_;
    static bool ready_;
    static std::string why_;
    bwtest::Harness h_;
    bwhost::RunnerOptions options_;
    std::string shot_;
};

XServer WindowTest::server_;
bool WindowTest::ready_ = false;
std::string WindowTest::why_;

TEST_F(WindowTest, ClickAndBackKeyReachTheGameAndTheFrameIsShown) {
    WindowApp app;
    app.atFrame[2] = [](SDL_Window* w) {
        pushButton(w, SDL_MOUSEBUTTONDOWN, 200, 150);
        pushButton(w, SDL_MOUSEBUTTONUP, 200, 150);
        pushKey(w, SDL_KEYDOWN, SDLK_ESCAPE);
        pushKey(w, SDL_KEYUP, SDLK_ESCAPE);
        pushKey(w, SDL_KEYDOWN, SDLK_a);  // not the back key: ignored
    };
    // The input is queued in frame 2, which leaves frames in hand for it to be delivered before
    // the limit.
    ASSERT_EQ(run(app, 6), 0);

    // 800 x 600 window, 1024 x 768 design: window (200, 150) y down is design (256, 576) y up.
    ASSERT_EQ(app.touches.size(), 2u);
    EXPECT_EQ(app.touches[0].phase, "began");
    EXPECT_EQ(app.touches[0].id, 0);
    EXPECT_FLOAT_EQ(app.touches[0].at.x, 256);
    EXPECT_FLOAT_EQ(app.touches[0].at.y, 576);
    EXPECT_EQ(app.touches[1].phase, "ended");
    // The exact list also proves that the letter key left no entry.
    EXPECT_EQ(app.keys, (std::vector<std::string>{"down 6", "up 6"}));

    // Six frames on the real clock, each step at most 0.1 s.
    auto* d = bw::Director::getInstance();
    EXPECT_EQ(d->getFrameCount(), 6u);
    EXPECT_GT(d->getTotalTime(), 0.03);
    EXPECT_LE(d->getTotalTime(), 0.6 + 1e-9);

    bw::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(shot_));
    EXPECT_EQ(shot.getWidth(), 800);
    EXPECT_EQ(shot.getHeight(), 600);
    // One point well inside each half. Flipped rows or swapped red and blue would each exchange
    // the two colours.
    auto red = shot.getPixel(400, 100), blue = shot.getPixel(400, 500);
    EXPECT_EQ((std::vector<int>{red.r, red.g, red.b}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{blue.r, blue.g, blue.b}), (std::vector<int>{0, 0, 255}));
}

TEST_F(WindowTest, ResizedWindowMapsToTheFrameAndCtrlAddsAMirroredFinger) {
    WindowApp app;
    // Resized two frames before the click, so that the new size has arrived when the coordinates
    // are mapped.
    app.atFrame[2] = [](SDL_Window* w) { SDL_SetWindowSize(w, 400, 300); };
    app.atFrame[4] = [](SDL_Window* w) {
        // Mouse events carry no modifiers, so Ctrl is set in SDL's global keyboard state.
        SDL_SetModState(KMOD_LCTRL);
        pushButton(w, SDL_MOUSEBUTTONDOWN, 100, 75);
        pushMotion(w, 300, 225);
        pushButton(w, SDL_MOUSEBUTTONUP, 300, 225);
    };
    // Cleared one frame later, not in the same callback: the queued events are handled after that
    // callback returns and must still find Ctrl down.
    app.atFrame[5] = [](SDL_Window*) { SDL_SetModState(KMOD_NONE); };
    ASSERT_EQ(run(app, 8), 0);

    // Window (100, 75) of 400 x 300 is frame (200, 150) of 800 x 600, design (256, 576); the mirror
    // finger sits at frame (600, 450), design (768, 192). The drag swaps them.
    struct Want {
        const char* phase;
        int id;
        float x, y;
    } want[] = {
        {"began", 0, 256, 576}, {"began", 1, 768, 192}, {"moved", 0, 768, 192},
        {"moved", 1, 256, 576}, {"ended", 0, 768, 192}, {"ended", 1, 256, 576},
    };
    // Stops the test on a wrong count, so that the loop never indexes past the touches.
    ASSERT_EQ(app.touches.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(app.touches[i].phase, want[i].phase) << i;
        EXPECT_EQ(app.touches[i].id, want[i].id) << i;
        EXPECT_FLOAT_EQ(app.touches[i].at.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(app.touches[i].at.y, want[i].y) << i;
    }
    // Both fingers move in one event, as a pinch does on a phone.
    EXPECT_EQ(app.movedTogether, std::vector<size_t>{2});

    bw::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(shot_));
    // The picture has the size of the resized window, although the frame it shows stays 800 x 600.
    EXPECT_EQ(shot.getWidth(), 400);
    EXPECT_EQ(shot.getHeight(), 300);
}

TEST_F(WindowTest, FocusAndMinimiseSendTheGameAwayOnceAndCancelAHeldFinger) {
    WindowApp app;
    // The order matters: the game leaves on the first of two reasons, lost focus and minimising,
    // and may return only when both are over. The first focus gain must therefore have no effect,
    // and the release must add no third touch.
    app.atFrame[2] = [](SDL_Window* w) {
        pushButton(w, SDL_MOUSEBUTTONDOWN, 400, 300);
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(w, SDL_WINDOWEVENT_MINIMIZED);
        pushButton(w, SDL_MOUSEBUTTONUP, 400, 300);  // the finger is gone already
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised
        pushWindowEvent(w, SDL_WINDOWEVENT_RESTORED);
        pushWindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    app.atFrame[3] = [](SDL_Window* w) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        (void)w;
    };
    // The limit of 50 is far beyond the quit in frame 3, so the frame count below shows which of
    // them ended the run.
    ASSERT_EQ(run(app, 50), 0);

    EXPECT_EQ(app.life, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(app.touches.size(), 2u);
    EXPECT_EQ(app.touches[0].phase, "began");
    EXPECT_EQ(app.touches[1].phase, "cancelled");
    // The close request ended the run before the frame limit.
    EXPECT_EQ(bw::Director::getInstance()->getFrameCount(), 3u);
}

}  // namespace
