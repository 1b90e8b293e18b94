/*
 * Drives the host bridge, the native callbacks and the multi-touch switch through process-wide
 * singletons, and judges the results mostly from the event trace. A call goes through
 * `bwhost::host()`, which reaches the recording host unless a test has installed another one, and
 * leaves a "host" event to compare. Callbacks travel the other way: they are delivered from a
 * foreign thread, wait in the engine thread's queue and reach their handlers on a drain. Because
 * the host, handlers, queue, trace and file settings outlive a single test, they must be put back
 * to a known state around each one.
 */
#include "host/host_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/engine_thread.h"
#include "engine/file_utils.h"
#include "engine/trace.h"
#include "host/native_callbacks.h"

namespace fs = std::filesystem;

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's folder.
        dir_ = fs::temp_directory_path() /
               ("bw_host_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        bw::FileUtils::instance().setWritablePath(dir_.string());
        bwhost::setHost(nullptr);
        bwhost::recordingHost().reset();
        bwhost::NativeCallbacks::clearHandlers();
        bw::EngineThreadQueue::instance().clear();
        // The clock has to stand at 0 because one test compares a whole dumped event, including
        // its `"t":0.0`.
        bw::Trace::instance().setTime(0);
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        bwhost::recordingHost().reset();
        bwhost::NativeCallbacks::clearHandlers();
        bw::EngineThreadQueue::instance().clear();
        bw::FileUtils::instance().reset();
        // With an error code `remove_all` does not throw, so a failed removal cannot fail the test
        // here.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// A missing method makes the call return false but is still traced, so four calls give four events
// and only the second, `ev[1]`, carries the "missing" key.
TEST_F(HostTest, CallsAreTracedAndMissingMethodsFail) {
    EXPECT_TRUE(bwhost::host().call("AppActivity", "call_multilang", "54"));
    bwhost::recordingHost().setMissing("showMore", true);
    EXPECT_FALSE(bwhost::host().call("AppActivity", "showMore", ""));
    EXPECT_TRUE(bwhost::host().call("AppActivity", "hideMore", ""));
    bwhost::recordingHost().setMissing("showMore", false);
    EXPECT_TRUE(bwhost::host().call("AppActivity", "showMore", ""));

    auto ev = bw::Trace::instance().find("host");
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].dump(), R"({"t":0.0,"ev":"host","method":"call_multilang","arg":"54","role":"AppActivity"})");
    EXPECT_EQ(ev[1]["missing"], true);
    EXPECT_FALSE(ev[2].contains("missing"));
    EXPECT_FALSE(ev[3].contains("missing"));
}

TEST_F(HostTest, PictureCallsTellWhetherTheFileIsThere) {
    // The 123 bytes written here are the size that the first case below expects.
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically((dir_ / "CaptureImg.png").string(), std::string(123, 'x')));
    // A picture next to the writable folder, which a path could reach.
    std::string outside = dir_.filename().string() + "_outside.png";
    // The file this path reaches does exist, so "exists": false proves that the name was refused
    // and not merely that nothing was found.
    std::string escaping = "../" + outside;
    std::ofstream(dir_.parent_path() / outside) << "x";
    struct Case {
        const char* method;
        const char* arg;
        bool exists;
        long long size;
    } cases[] = {
        {"SaveImageToGallery", "CaptureImg.png", true, 123},
        {"SaveImageAndroidJNI", "Image_Save.png", false, 0},
        {"SaveImageToGallery", escaping.c_str(), false, 0},  // not a bare name
        {"SaveImageToGallery", "", false, 0},
    };
    for (const auto& c : cases) {
        // Emptying the trace for each case makes `ev[0]` the event of this very call.
        bw::Trace::instance().clear();
        EXPECT_TRUE(bwhost::host().call("AndroidJNI", c.method, c.arg));
        auto ev = bw::Trace::instance().find("host");
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0]["exists"], c.exists) << c.arg;
        EXPECT_EQ(ev[0]["size"], c.size) << c.arg;
    }
    fs::remove(dir_.parent_path() / outside);
    bw::Trace::instance().clear();
    // The argument names a picture that is there, yet a method that saves no picture must not get
    // the "exists" key.
    bwhost::host().call("HostAnalytics", "sendScreen", "CaptureImg.png");
    EXPECT_FALSE(bw::Trace::instance().find("host")[0].contains("exists"));
}

TEST_F(HostTest, AnotherHostTakesTheCalls) {
    struct Fake : bwhost::HostBridge {
        std::vector<std::string> calls;
        bool call(const std::string& role, const std::string& method, const std::string& arg) override {
            calls.push_back(role + "." + method + "(" + arg + ")");
            return false;
        }
    } fake;
    // `fake` lives on this test's stack, so the bridge has to be pointed away from it before the
    // test ends. Passing nullptr does that and brings back the recording host, whose single traced
    // call is counted at the end.
    bwhost::setHost(&fake);
    EXPECT_FALSE(bwhost::host().call("HostGLSurfaceView", "multitouchon", ""));
    bwhost::setHost(nullptr);
    EXPECT_TRUE(bwhost::host().call("HostGLSurfaceView", "multitouchoff", ""));
    EXPECT_EQ(fake.calls, std::vector<std::string>{"HostGLSurfaceView.multitouchon()"});
    EXPECT_EQ(bw::Trace::instance().count("host"), 1u);
}

// Handlers must run on the thread that drains, whichever thread delivered, and in order of
// delivery even across different names.
TEST_F(HostTest, NativeCallbacksRunOnlyWhenDrainedOnTheDrainingThreadInOrder) {
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<std::thread::id> threads;
    for (const char* name : {bwhost::kScaleMyView, bwhost::kSaveShareCallback}) {
        // `name` is captured by value because the loop variable changes, while both vectors are
        // shared by reference and outlive the drain.
        bwhost::NativeCallbacks::setHandler(name, [&got, &threads, name](const std::string& arg) {
            got.emplace_back(name, arg);
            threads.push_back(std::this_thread::get_id());
        });
    }
    std::thread host([] {
        // Even numbers go to one callback and odd ones to the other, so 0, 1, 2 alternate between
        // the handlers and a queue kept per name would show up as a wrong order.
        for (int i = 0; i < 50; ++i)
            bwhost::NativeCallbacks::deliver(i % 2 ? bwhost::kSaveShareCallback : bwhost::kScaleMyView,
                                             std::to_string(i));
        bwhost::NativeCallbacks::deliver("noSuchCallback", "");
    });
    // After the join all 51 deliveries are queued and no other thread touches the vectors, so
    // finding `got` empty means that delivering alone runs nothing.
    host.join();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(bw::Trace::instance().count("log"), 0u) << "an unknown name is reported when drained";

    bw::EngineThreadQueue::instance().drain();
    ASSERT_EQ(got.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(got[i].first, i % 2 ? "saveShareCallback" : "ScaleMyView");
        EXPECT_EQ(got[i].second, std::to_string(i));
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
    // The two counts together say that the unknown name was logged once and that the 50 known ones
    // logged nothing.
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "unknown native callback: noSuchCallback"}}), 1u);
    EXPECT_EQ(bw::Trace::instance().count("log"), 1u);
}

}  // namespace

namespace {

// Runs without the fixture, so it resets the director itself: first to start with multi-touch on,
// and at the end so that the switch does not carry over into later tests.
TEST(HostMultiTouchTest, TheSurfaceViewSwitchDecidesHowManyFingersReachTheGame) {
    bw::Director::getInstance()->reset();
    EXPECT_TRUE(bw::Director::getInstance()->isMultiTouchEnabled());
    bwhost::host().call("HostGLSurfaceView", "multitouchoff", "");
    EXPECT_FALSE(bw::Director::getInstance()->isMultiTouchEnabled());
    bwhost::host().call("HostGLSurfaceView", "multitouchon", "");
    EXPECT_TRUE(bw::Director::getInstance()->isMultiTouchEnabled());
    bw::Director::getInstance()->reset();
}

}  // namespace
