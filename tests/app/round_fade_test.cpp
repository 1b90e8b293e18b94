/*
 * Checks the round fade between two scenes: an iris closes over the old scene, the scenes swap at
 * half time, the iris opens over the new one and the fade then hands over the stage. The fixture
 * starts a one-second fade between two scenes whose layers count taps, so the tests can follow
 * both drawing and input. Input must be off for the whole fade and on again afterwards, even when
 * the old screen had locked it. The separate tests build their own harness because they need
 * another start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "engine/engine.h"
#include "engine/user_default.h"
#include "harness.h"

namespace {

// A screen that counts the touches it receives.
class TapLayer : public bw::Layer {
  public:
    static TapLayer* create() {
        auto* l = new TapLayer();
        return bw::autoreleased(l, l->init());
    }
    bool init() override {
        bw::Layer::init();
        auto* listener = bw::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](bw::Touch*, bw::Event*) {
            // Counted when the touch begins, so each touch that gets through adds exactly one.
            ++taps;
            return true;
        };
        bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
        return true;
    }
    std::string getClassName() const override { return "TapLayer"; }
    int taps = 0;
};

// The layer is also handed out through the pointer, so a test can read its tap count while the
// scene holds it.
bw::Scene* tapScene(TapLayer** layer) {
    bw::Scene* s = bw::Scene::create();
    *layer = TapLayer::create();
    s->addChild(*layer);
    return s;
}

class RoundFadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installSceneReplacement();
        // A ratio other than 1 makes it visible that the incoming scene gets the banner ratio
        // again after the fade has finished.
        bw::UserDefault::getInstance().setFloatForKey("Scale_Ratio", 0.9f);
        h.runScene(tapScene(&a));
        in = tapScene(&b);
        fade = TransitionRoundFade::create(1.0f, in);
        bw::Director::getInstance()->replaceScene(fade);
        h.frames(1);  // the transition enters at the end of this frame
    }
    bw::Node* iris() { return fade->getChildByTag(TransitionRoundFade::kIrisTag); }

    bwtest::Harness h;
    TapLayer* a = nullptr;
    TapLayer* b = nullptr;
    bw::Scene* in = nullptr;
    // A plain pointer that keeps nothing alive: a test that reads the fade after the hand-over has
    // to retain it first.
    TransitionRoundFade* fade = nullptr;
};

TEST_F(RoundFadeTest, IrisClosesSwapsAtHalfTimeAndOpensAgain) {
    ASSERT_EQ(h.scene(), fade);
    bw::Node* sprite = iris();
    ASSERT_NE(sprite, nullptr);
    // The value is above the largest positive 32-bit int, so the tag is the negative number with
    // the same bits and the cast is needed to compare them.
    EXPECT_EQ(TransitionRoundFade::kIrisTag, static_cast<int>(0xFADEFADEu));
    EXPECT_EQ(sprite->getLocalZOrder(), 2);
    EXPECT_EQ(sprite->getPosition(), bw::Vec2(512, 384));
    EXPECT_EQ(fade->getAnchorPoint(), bw::Vec2(0.5f, 1.0f));
    bw::Scene* out = fade->getOutScene();

    // The iris scale goes from 17 to 1 in the first half second and back in the second. At 0.25 s
    // it has covered half of the 16, so 17 - 8 = 9. At 0.5 s the new scene is already the visible
    // one.
    struct Step {
        double at;
        float scale;
        bool inVisible;
    } timeline[] = {{0.0, 17, false}, {0.25, 9, false}, {0.5, 1, true}, {0.75, 9, true}, {1.0, 17, true}};
    double now = 0;
    for (const Step& s : timeline) {
        // The times in the table count from the start of the fade, so only the difference to the
        // previous step is advanced.
        h.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(sprite->getScale(), s.scale, 1e-3) << "at " << s.at;
        EXPECT_EQ(in->isVisible(), s.inVisible) << "at " << s.at;
        EXPECT_EQ(out->isVisible(), !s.inVisible) << "at " << s.at;
        EXPECT_EQ(h.scene(), fade) << "at " << s.at;
    }
    fade->retain();  // looked at after it has left the stage
    h.frames(1);     // the hand-over, one frame after the finish
    EXPECT_EQ(h.scene(), in);
    EXPECT_EQ(iris(), nullptr);
    fade->release();
    EXPECT_FLOAT_EQ(in->getScaleY(), 0.9f);  // the banner ratio again, not the finish's 1
    auto scenes = h.trace().find("scene");
    // The three are the first screen, the fade itself and the incoming scene. The fade counts as a
    // scene of its own, and the hand-over adds the last event.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1]["name"], "TransitionRoundFade");
    EXPECT_EQ(scenes[2]["name"], "TapLayer");
}

TEST_F(RoundFadeTest, InputIsOffFromEnterToExit) {
    EXPECT_FALSE(h.inputEnabled());
    // The waits add up, so the taps fall at 0.1, 0.5 and 0.8 s: while the iris closes, at the swap
    // and while it opens.
    for (double wait : {0.1, 0.4, 0.3}) {
        h.advance(wait);
        h.tap(512, 384);
    }
    EXPECT_EQ(a->taps + b->taps, 0);
    // Goes from 0.8 s to the finish at 1.0 s, plus the one frame in which the hand-over happens.
    h.advance(0.2 + 1.0 / 60);
    ASSERT_EQ(h.scene(), in);
    EXPECT_TRUE(h.inputEnabled());
    h.tap(512, 384);
    EXPECT_EQ(b->taps, 1);
    EXPECT_EQ(h.trace().find("input").back()["enabled"], true);
}

TEST(RoundFadeLockTest, ALockOfTheOldScreenEndsWithTheTransition) {
    bwtest::Harness h;
    installSceneReplacement();
    TapLayer* a = nullptr;
    TapLayer* b = nullptr;
    h.runScene(tapScene(&a));
    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    // The old screen locks input for 5 s, then navigates.
    dispatcher->setEnabled(false);
    // This unlock is due at 5 s, long after the checks at 1.2 s, so the input that is on by then
    // was switched on by the end of the transition.
    a->scheduleOnce([dispatcher](float) { dispatcher->setEnabled(true); }, 5.0f, "unlock");
    bw::Scene* next = tapScene(&b);
    next->retain();  // kept until the transition takes it
    a->scheduleOnce(
        [next](float) { bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, next)); },
        0.1f, "go");
    // Enough for the 0.1 s before the navigation, the 1 s fade and the hand-over.
    h.advance(1.2);
    next->release();
    ASSERT_EQ(h.scene(), next);
    EXPECT_TRUE(h.inputEnabled());
    h.tap(100, 100);
    EXPECT_EQ(b->taps, 1);
}

TEST(RoundFadeColourTest, AColourChangesNothingDrawnAndNoSceneMeansNoTransition) {
    bwtest::Harness h;
    h.runScene(bw::Scene::create());
    auto* plain = TransitionRoundFade::create(1.0f, bw::Scene::create());
    auto* red = TransitionRoundFade::create(1.0f, bw::Scene::create(), bw::Color3B(255, 0, 0));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(plain->getFadeColor().a, 0);
    EXPECT_EQ(red->getFadeColor().r, 255);
    // The colour passed in is kept, but with alpha 0, and the node's own colour and opacity match
    // those of the plain fade.
    EXPECT_EQ(red->getFadeColor().a, 0);
    EXPECT_EQ(red->getColor(), plain->getColor());
    EXPECT_EQ(red->getOpacity(), plain->getOpacity());
    EXPECT_EQ(TransitionRoundFade::create(1.0f, nullptr), nullptr);
}

}  // namespace
