/*
 * Checks how a banner number from the host squeezes the running scene vertically, is stored as a
 * ratio under Scale_Ratio and reaches the scenes that come in later. Every test starts on the main
 * screen, sends numbers through the native callbacks and steps frames, because a delivered number
 * takes effect only at the next frame. The expected ratio is (n + 1) / 100 for a bottom banner, so
 * 91 gives 0.92, and n / 100 for a top one, so 91 gives 0.91. The squeeze itself runs over 0.5 s,
 * while the ratio is stored at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/AndroidJNI.h"
#include "app/Globals.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "app_harness.h"
#include "engine/engine.h"
#include "engine/user_default.h"
#include "host/native_callbacks.h"
#include "screens/MainScreen.h"

using apptest::AppHarness;

namespace {

class BannerTest : public ::testing::Test {
  protected:
    void SetUp() override { h.launchToMainScreen(); }

    // The host's banner number, delivered as the host does and run at the next frame.
    void banner(const std::string& text) {
        bwhost::NativeCallbacks::deliver(bwhost::kScaleMyView, text);
        // After this one frame the new ratio is stored but the squeeze has only begun, so tests
        // that look at the final height must advance 0.5 s more.
        h.frames(1);
    }
    void replace() {
        bw::Director::getInstance()->replaceScene(MainScreen::createScene());
        h.frames(1);
    }
    float stored() { return bw::UserDefault::getInstance().getFloatForKey("Scale_Ratio"); }
    // Where the scene's top and bottom edges are drawn.
    float top() { return h.scene()->convertToWorldSpace(bw::Vec2(512, 768)).y; }
    // With the top edge pinned and a ratio of 0.92 this gives 768 * 0.08 = 61.44.
    float bottom() { return h.scene()->convertToWorldSpace(bw::Vec2(512, 0)).y; }

    AppHarness h;
};

TEST_F(BannerTest, BottomBannerSqueezesTheRunningSceneAndEveryLaterOne) {
    banner("91");
    EXPECT_FLOAT_EQ(ScalePixels, 92.0f);
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);  // snapped to full height, then shrinks
    EXPECT_FLOAT_EQ(stored(), 0.92f);
    EXPECT_EQ(h.logCount("Scale : 0.920000"), 1u);
    EXPECT_EQ(h.logCount("91 View Scale"), 1u);
    h.advance(0.25);
    // Halfway through the 0.5 s the scale has covered half of the 0.08: 1 - 0.04 = 0.96. The
    // tolerance leaves room for the frame on which the action starts.
    EXPECT_NEAR(h.scene()->getScaleY(), 0.96f, 0.005f);
    h.advance(0.25);
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f);
    EXPECT_FLOAT_EQ(h.scene()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(top(), 768.0f);
    EXPECT_NEAR(bottom(), 768.0f * 0.08f, 0.01f);

    replace();
    // A scene that comes in later has the ratio from the start, with no action to get there.
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f);
    EXPECT_EQ(h.scene()->getNumberOfRunningActions(), 0u);
}

TEST_F(BannerTest, TheSameNumberAgainDoesNothing) {
    banner("91");
    h.advance(0.5);
    size_t writes = h.storeCount("Scale_Ratio");
    banner("91");
    EXPECT_EQ(h.storeCount("Scale_Ratio"), writes);
    EXPECT_EQ(h.scene()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f);
    // A repeated number is still logged, so the log counts deliveries while the store writes count
    // changes.
    EXPECT_EQ(h.logCount("Scale : 0.920000"), 2u);
    EXPECT_EQ(h.logCount("91 View Scale"), 2u);
}

TEST_F(BannerTest, NinetyNineSnapsBackToFullHeight) {
    banner("91");
    h.advance(0.5);
    banner("99");
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(stored(), 1.0f);
    // A squeeze action left over from the first banner would pull the scale off 1 during this
    // time.
    h.advance(0.5);
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);
}

TEST_F(BannerTest, ReplacementDuringTheSqueezeStopsItAndGivesTheIncomingSceneTheRatio) {
    banner("91");
    h.advance(0.25);
    bw::Scene* outgoing = h.scene();
    // Keeps the outgoing scene alive for the checks below, whatever the replacement does with its
    // own reference.
    outgoing->retain();
    bw::Scene* incoming = MainScreen::createScene();
    bw::Director::getInstance()->replaceScene(incoming);
    // No frame has run yet: the replacement call itself has to stop the action, put the old scene
    // back to full height and give the new one the ratio.
    EXPECT_EQ(outgoing->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(outgoing->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.92f);
    h.frames(1);
    outgoing->release();
    EXPECT_EQ(h.scene(), incoming);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.92f);
}

// The banner goes away in the frame a round fade starts: the outgoing scene has just been set back
// to full height, so there is nothing to animate, but the scene coming in must not keep the old
// squeeze.
TEST_F(BannerTest, ABannerChangeInTheFrameOfAReplacementReachesTheIncomingScene) {
    // A strong squeeze, (9 + 1) / 100 = 0.10, makes a ratio wrongly kept by the incoming scene
    // easy to tell from 1.
    banner("9");
    h.advance(0.5);
    ASSERT_FLOAT_EQ(stored(), 0.10f);
    bw::Scene* incoming = MainScreen::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, incoming));
    banner("99");
    EXPECT_FLOAT_EQ(stored(), 1.0f);
    // Covers the 1 s fade and the hand-over frame after it, so the incoming scene itself is
    // running.
    h.advance(1.1);
    ASSERT_EQ(h.scene(), incoming);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 1.0f);
    replace();
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);
}

TEST_F(BannerTest, TopBannerKeepsTheBottomEdgeOfTheRunningSceneOnly) {
    bw::UserDefault::getInstance().setBoolForKey("Ad_Gravity_Bottom", false);
    banner("91");
    h.advance(0.5);
    // Scaling works towards the anchor, so an anchor at y = 0 holds the bottom edge at 0 while the
    // top edge comes down to 768 * 0.91 = 698.88.
    EXPECT_EQ(h.scene()->getAnchorPoint(), bw::Vec2(0.5f, 0.0f));
    EXPECT_NEAR(h.scene()->getScaleY(), 0.91f, 1e-6);
    EXPECT_NEAR(stored(), 0.91f, 1e-6);
    EXPECT_FLOAT_EQ(bottom(), 0.0f);
    EXPECT_EQ(h.logCount("Scale : 0.910000"), 1u);

    replace();
    // A replacement scene is anchored at its top edge even with a top banner: the ratio carries
    // over, the pinned edge does not.
    EXPECT_EQ(h.scene()->getAnchorPoint(), bw::Vec2(0.5f, 1.0f));
    EXPECT_NEAR(h.scene()->getScaleY(), 0.91f, 1e-6);
    EXPECT_FLOAT_EQ(top(), 768.0f);
}

TEST_F(BannerTest, TheSqueezeHoldsAfterARoundFade) {
    banner("91");
    h.advance(0.5);
    bw::Scene* incoming = MainScreen::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, incoming));
    h.advance(1.1);
    ASSERT_EQ(h.scene(), incoming);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.92f);
    EXPECT_FLOAT_EQ(demoClass::GetAdScaleRatio(), 0.92f);
}

// Only a whole number from 0 to 99 moves the banner; anything else is logged and the squeeze stays.
TEST_F(BannerTest, BannerTextsOutsideZeroToNinetyNineAreIgnored) {
    banner("91");
    h.advance(0.5);
    // The texts cover empty input, signs, spaces, trailing characters, other notations and one
    // past the range. The twenty-digit number does not fit in 64 bits, so it must be refused
    // rather than wrapped or cut to a valid value.
    const char* bad[] = {"",    "abc", "-5", "100", "9a",  " 91",
                         "91 ", "1e1", "+5", "0x1", "3.5", "99999999999999999999"};
    for (const char* text : bad) {
        size_t writes = h.storeCount("Scale_Ratio");
        size_t logs = h.trace().count("log");
        banner(text);
        EXPECT_EQ(h.storeCount("Scale_Ratio"), writes) << text;
        EXPECT_EQ(h.trace().count("log"), logs + 1) << text;
        // The log line has to quote the refused text exactly, which keeps an empty text or a stray
        // space visible.
        EXPECT_NE(
            h.trace().find("log").back()["text"].get<std::string>().find(std::string("\"") + text + "\""),
            std::string::npos);
        EXPECT_FLOAT_EQ(ScalePixels, 92.0f) << text;
        EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f) << text;
        EXPECT_EQ(h.scene()->getNumberOfRunningActions(), 0u) << text;
    }
    struct Good {
        const char* text;
        float ratio;
    } good[] = {{"0", 0.01f}, {"07", 0.08f}, {"99", 1.0f}, {"5", 0.06f}};
    // No wait for the squeeze is needed between these, since the ratio is stored in the frame that
    // runs the callback. The text 07 is read as decimal 7 and gives 0.08.
    for (const Good& g : good) {
        banner(g.text);
        EXPECT_FLOAT_EQ(stored(), g.ratio) << g.text;
    }
}

TEST_F(BannerTest, ACallbackFromAnotherThreadRunsOnTheNextFrame) {
    std::thread host([] { bwhost::NativeCallbacks::deliver(bwhost::kScaleMyView, "91"); });
    // Once the thread has ended the delivery is complete, so the unchanged values below show that
    // the number is waiting for a frame and not merely late.
    host.join();
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
    EXPECT_FLOAT_EQ(stored(), 1.0f);
    h.frames(1);
    EXPECT_FLOAT_EQ(stored(), 0.92f);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 0.92f);
}

}  // namespace
