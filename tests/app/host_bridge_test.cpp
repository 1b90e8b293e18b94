/*
 * Checks both directions between the game and its host: calls from the game must arrive at the
 * right host class and method in order, and callbacks from the host must run on the engine thread.
 * Outgoing calls are read back from the `host` events of the trace. A host method marked as
 * missing must not stop the game. Callbacks delivered on another thread wait until the next frame,
 * where they run in the order of delivery.
 */
#include "host/host_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "app_harness.h"
#include "engine/engine.h"
#include "engine/message_box.h"
#include "engine/user_default.h"
#include "host/native_callbacks.h"

using apptest::AppHarness;

namespace {

TEST(HostBridgeTest, EveryCallReachesItsHostMethodInOrder) {
    AppHarness h;
    GameApplication app;  // the interstitial goes through the application object
    // Each entry pairs a call with the trace line it must leave. A method without an argument
    // leaves an empty one, hence the space at the end of such lines.
    struct Case {
        std::function<void()> call;
        const char* line;  // "role method arg"
    } cases[] = {
        {demoClass::Promotion_ShowMoreButton, "AppActivity showMore "},
        {demoClass::Promotion_HideMoreButton, "AppActivity hideMore "},
        {[] { demoClass::Promotion_ShowHomeScreenPopup(true); }, "AppActivity mainScreenTrue "},
        {[] { demoClass::Promotion_ShowHomeScreenPopup(false); }, "AppActivity mainScreenFalse "},
        {[] { demoClass::setMultiTouchOn(true); }, "HostGLSurfaceView multitouchon "},
        {[] { demoClass::setMultiTouchOn(false); }, "HostGLSurfaceView multitouchoff "},
        {demoClass::ShowFullScreenAd, "HostBaseActivity showInterstitialAd "},
        {[] { demoClass::My_LanguageCodeIs(54); }, "AppActivity call_multilang 54"},
        {demoClass::Open_Share_Sheet, "AndroidJNI SaveImageAndroidJNI Image_Save.png"},
        {[] {
             std::string file = "CaptureImg.png";
             demoClass::saveToGallry(file);
             file.assign("overwritten");  // the host has its own copy
         },
         "AndroidJNI SaveImageToGallery CaptureImg.png"},
        {[] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); },
         "HostAnalytics setTrackerWithTrackingId UA-1"},
        {[] { GoogleAnalytics::sendScreen("brindlewick : levelscreen"); },
         "HostAnalytics sendScreen brindlewick : levelscreen"},
    };
    std::vector<std::string> expected;
    // The expected list grows in the order of the calls, and the game is never launched here, so
    // the comparison also catches swapped or extra host calls.
    for (auto& c : cases) {
        c.call();
        expected.push_back(c.line);
    }
    std::vector<std::string> got;
    for (const auto& e : h.trace().find("host"))
        got.push_back(e["role"].get<std::string>() + " " + e["method"].get<std::string>() + " " +
                      e["arg"].get<std::string>());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : levelscreen"}}), 1u);
    EXPECT_EQ(h.logCount("called"), 1u);
    // The multi-touch switch stays as the last call left it.
    EXPECT_FALSE(bw::Director::getInstance()->isMultiTouchEnabled());
}

TEST(HostBridgeTest, AMissingHostMethodIsSkippedAndTheGameGoesOn) {
    AppHarness h;
    // Marked before the launch because the launch itself calls call_multilang,
    // setTrackerWithTrackingId and hideMore.
    for (const char* m : {"showMore", "call_multilang", "hideMore", "setTrackerWithTrackingId", "sendScreen"})
        bwhost::recordingHost().setMissing(m, true);
    h.launchToMainScreen();
    EXPECT_EQ(h.trace().find("scene").back()["name"], "MainScreen");
    EXPECT_EQ(h.logCount("Failed to find static method of setTrackerWithTrackingId"), 1u);

    size_t logs = h.trace().count("log");
    demoClass::Promotion_ShowMoreButton();
    EXPECT_EQ(h.trace().count("log"), logs);  // the bridge adds no line of its own
    // Unlike the promotion call above, an analytics call that finds no host method does leave a
    // log line, and it records no analytics event.
    GoogleAnalytics::sendScreen("brindlewick : CharacterSelection");
    EXPECT_EQ(h.lines({"log"}).back(), "log Failed to find static method of sendScreen");
    EXPECT_EQ(h.logCount("called"), 1u);
    EXPECT_EQ(h.trace().count("analytics"), 0u);
}

TEST(HostBridgeTest, NativeCallbacksFromAnotherThreadRunOnTheEngineThread) {
    AppHarness h;
    h.launchToMainScreen();
    // The presenter notes the thread on which each box is shown, which the trace lines compared
    // below do not tell.
    std::vector<std::thread::id> shownOn;
    bw::setMessageBoxPresenter(
        [&](const std::string&, const std::string&) { shownOn.push_back(std::this_thread::get_id()); });
    std::thread host([] {
        bwhost::NativeCallbacks::deliver(bwhost::kIsAdColonyAdAvailable);
        bwhost::NativeCallbacks::deliver(bwhost::kAdColonyVideoShown);
        bwhost::NativeCallbacks::deliver(bwhost::kSaveShareCallback);
    });
    host.join();
    // All three deliveries are complete after the join, yet no box has been shown: nothing ran on
    // the host's thread.
    EXPECT_EQ(h.trace().count("message"), 0u);
    // Removes the launch's own store and log lines, so the list below holds only what the next
    // frame adds.
    h.trace().clear();
    h.frames(1);
    // The presenter refers to the local `shownOn`, so it is taken out before that vector goes out
    // of scope.
    bw::setMessageBoxPresenter(nullptr);

    // Each callback finishes before the next starts: the box and the store write of the first come
    // ahead of the box of the second.
    EXPECT_EQ(h.lines({"message", "store", "log"}),
              (std::vector<std::string>{
                  "message AdColony ad Available | AdColony ad Available",
                  "store isAdColonyAdAvailable true",
                  "message AdColony Video Compelte | AdColony Video Compelte",
                  "store isAdColonyAdAvailable false",
                  "log Sharing Done",
              }));
    // The default passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(bw::UserDefault::getInstance().getBoolForKey("isAdColonyAdAvailable", true));
    // The share callback only logs, which leaves two boxes for three callbacks. The size is
    // asserted because the lines below index the vector.
    ASSERT_EQ(shownOn.size(), 2u);
    EXPECT_EQ(shownOn[0], std::this_thread::get_id());
    EXPECT_EQ(shownOn[1], std::this_thread::get_id());
}

}  // namespace
