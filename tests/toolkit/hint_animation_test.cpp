/*
 * Checks the hint sprites against a clock the test controls: each test starts a hint, advances to
 * chosen moments and compares position, opacity, scale and visibility with values worked out by
 * hand. HintStage supplies a fresh harness, a scene holding the hint and a running time.
 * checkTimeline() walks the one-way hand through a list of moments, and the other tests step the
 * clock themselves. The design size sets the scale factors, so tests with a larger stage check
 * that offsets and sizes grow with it.
 */
#include <gtest/gtest.h>

#include "app/HintAnimation.h"
#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// One running scene with a hint in it. The harness is a member, so it exists before the
// constructor body uses the Director; the scene holds the hint, and the pointer here is only for
// access.
struct HintStage {
    bwtest::Harness h;
    HintAnimation* hint = nullptr;
    double now = 0;
    explicit HintStage(float w = 1024, float ht = 768) {
        Director::getInstance()->setDesignResolutionSize(w, ht);
        Scene* scene = Scene::create();
        hint = HintAnimation::create();
        scene->addChild(hint);
        h.runScene(scene);
    }
    // Advances to `t` seconds after the start (or after the last rebase).
    void until(double t) {
        // Times are absolute and only the difference is played, so successive calls must not go
        // backwards.
        h.advance(t - now);
        now = t;
    }
    // Makes the present moment zero without advancing anything, so that a second hint's times can
    // be written from its own start.
    void rebase() { now = 0; }
};

void expectAt(const Node* n, Vec2 p) {
    EXPECT_NEAR(n->getPositionX(), p.x, 1e-2);
    EXPECT_NEAR(n->getPositionY(), p.y, 1e-2);
}

// On a stage twice as wide but equally high, hand, circle and tap hand take the common factor 1.5,
// while the arrow is stretched by 2 and 1 separately.
TEST(HintAnimationTest, BuiltWithItsSpritesParked) {
    HintStage st(2048, 768);  // POSX 2, POSY 1, SCALE_XY 1.5
    for (Sprite* s : {st.hint->getHand(), st.hint->getCircle()}) {
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getPosition(), Vec2(1000000, 1000000));
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 1.5f);
    }
    Sprite* tap = st.hint->getTapHand();
    EXPECT_FALSE(tap->isVisible());
    EXPECT_EQ(tap->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(tap->getTexture(), st.hint->getHand()->getTexture());
    EXPECT_FLOAT_EQ(tap->getScaleX(), 1.5f);
    Sprite* arrow = st.hint->getArrow();
    EXPECT_EQ(arrow->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(arrow->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(arrow->getScaleX(), 2);
    EXPECT_FLOAT_EQ(arrow->getScaleY(), 1);
    for (Sprite* s : {st.hint->getHand(), st.hint->getCircle(), tap, arrow})
        EXPECT_EQ(s->getParent(), st.hint);
}

// The state expected of the hand at t seconds on the stage's clock.
struct Moment {
    double t;
    bool visible;
    int opacity;
    Vec2 at;
};

// The moments must be listed in rising order, because the clock only runs forward.
void checkTimeline(HintStage& st, const std::vector<Moment>& moments) {
    Sprite* hand = st.hint->getHand();
    for (const Moment& m : moments) {
        SCOPED_TRACE(testing::Message() << "t = " << m.t);
        st.until(m.t);
        EXPECT_EQ(hand->isVisible(), m.visible);
        EXPECT_EQ(hand->getOpacity(), m.opacity);
        expectAt(hand, m.at);
    }
}

TEST(HintAnimationTest, OneWayHandEndless) {
    HintStage st;
    st.hint->OneWayHintAnimation(1, 100, 200, 400, 500, -1, 1);
    checkTimeline(st, {
                          {0.0, true, 0, {150, 200}},  // placed at once, not yet seen
                          {0.9, true, 0, {150, 200}},
                          {1.25, true, 255, {225, 275}},  // opaque, gliding
                          {1.9, true, 255, {420, 470}},
                          {2.1, false, 255, {150, 200}},  // hidden 0.2 s at the start
                          {2.25, true, 255, {165, 215}},  // shown and gliding again
                          {3.15, true, 255, {435, 485}},
                          {3.3, false, 255, {150, 200}},
                          {60.5, true, 255, {360, 410}},  // 0.7 s into the 50th pass
                      });
}

// Two passes end at 1 + 2 x 1.2 = 3.4 s. After that the hand is moved far away but left visible
// and opaque, so its position alone keeps it out of sight.
TEST(HintAnimationTest, OneWayHandTwiceEndsParkedVisibleAndOpaque) {
    HintStage st;
    st.hint->OneWayHintAnimation(1, 100, 200, 400, 500, 2, 1);
    checkTimeline(st, {
                          {2.3, true, 255, {180, 230}},
                          {3.3, false, 255, {150, 200}},
                          {3.5, true, 255, {10000, 10000}},
                          {10, true, 255, {10000, 10000}},
                      });
    EXPECT_EQ(st.hint->getHand()->getNumberOfRunningActions(), 0u);
}

// Only x is shifted, here by 50 x 2 = 100, so the path runs from x 200 to 500. The last argument
// makes the glide 2 s long, which puts 1.0 s at the middle.
TEST(HintAnimationTest, OneWayShiftsByFiftyTimesPosX) {
    HintStage st(2048, 1536);
    st.hint->OneWayHintAnimation(0, 100, 200, 400, 500, -1, 2);
    st.until(1.0);
    expectAt(st.hint->getHand(), {(200 + 500) / 2.0f, (200 + 500) / 2.0f});  // half-way from 200 to 500
}

// The second call replaces the first while the hand is in mid-glide. It jumps to its new start but
// keeps its opacity, so unlike a first hint it can be seen during the delay.
TEST(HintAnimationTest, ASecondOneWayRestartsFromItsOwnStart) {
    HintStage st;
    st.hint->OneWayHintAnimation(0, 100, 200, 400, 500, -1, 1);
    st.until(0.5);
    st.hint->OneWayHintAnimation(1, 0, 0, 100, 100, -1, 1);
    st.rebase();
    // Showing already: the hand waits in view at the new start during the new delay.
    checkTimeline(st, {{0.5, true, 255, {50, 0}}, {1.5, true, 255, {100, 50}}});
}

// HideHint() moves the sprites away and stops their actions but leaves their visibility as it was.
// Hidden at the wrong moment, the hand therefore stays invisible through the next hint's first
// pass, until the end of the pass shows it again at 1.2 s.
TEST(HintAnimationTest, HideHintParksEverySpriteAndKeepsVisibilityFlags) {
    HintStage st;
    HintAnimation* hint = st.hint;
    hint->OneWayHintAnimation(0, 100, 200, 400, 500, -1, 1);
    hint->ShowTapHintHand(Vec2(300, 300), 0, 0);
    st.until(1.1);  // the hand is in its hidden 0.2 s
    ASSERT_FALSE(hint->getHand()->isVisible());
    hint->HideHint();
    expectAt(hint->getHand(), {10000, 100000});
    expectAt(hint->getCircle(), {10000, 100000});
    expectAt(hint->getArrow(), {10000, 10000});
    expectAt(hint->getTapHand(), {10000, 10000});
    EXPECT_EQ(hint->getHand()->getOpacity(), 0);
    EXPECT_EQ(hint->getCircle()->getOpacity(), 0);
    EXPECT_EQ(hint->getArrow()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(hint->getHand()->isVisible());  // left as it was
    EXPECT_TRUE(hint->getTapHand()->isVisible());
    for (Sprite* s : {hint->getHand(), hint->getCircle(), hint->getTapHand(), hint->getArrow()})
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    // The next one-way hint is not seen in its first pass, and is from the second on.
    hint->OneWayHintAnimation(0, 100, 200, 400, 500, -1, 1);
    st.rebase();
    // At 0.5 the hand glides unseen; at 1.5 it is 0.3 s into the second pass and visible, at 150 +
    // 300 x 0.3 = 240.
    checkTimeline(
        st, {{0.5, false, 255, {300, 350}}, {1.1, false, 255, {150, 200}}, {1.5, true, 255, {240, 290}}});
}

TEST(HintAnimationTest, TapHandPulsesAfterItsDelayUntilHidden) {
    HintStage st(2048, 1536);  // SCALE_XY 2
    HintAnimation* hint = st.hint;
    hint->HideHint();
    hint->ShowTapHintHand(Vec2(300, 400), 0, 2.5f);
    Sprite* tap = hint->getTapHand();
    EXPECT_FALSE(tap->isVisible());
    EXPECT_EQ(tap->getAnchorPoint(), Vec2(0, 1));  // its top-left corner at the point
    EXPECT_EQ(tap->getPosition(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(tap->getRotation(), 0);
    st.until(2.45);
    EXPECT_FALSE(tap->isVisible());
    st.until(2.55);
    EXPECT_TRUE(tap->isVisible());
    st.until(2.8);
    EXPECT_FLOAT_EQ(tap->getScaleX(), 1.6f);  // 0.8 x SCALE_XY
    st.until(3.2);
    EXPECT_FLOAT_EQ(tap->getScaleX(), 2);
    st.until(3.8);
    EXPECT_FLOAT_EQ(tap->getScaleX(), 1.6f);  // one pass is 1 s
    hint->HideHint();
    EXPECT_EQ(tap->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(tap->getNumberOfRunningActions(), 0u);

    hint->ShowTapHintHand(Vec2(10, 20), 30, 0);
    EXPECT_FLOAT_EQ(tap->getRotation(), 30);
    // HideHint() left the hand visible, so the new call itself hides it, and even a zero delay
    // shows it only once its actions run.
    EXPECT_FALSE(tap->isVisible());
}

// The offsets are listed by direction code, 0 to 7. The last entry is tried with code 12, which is
// outside that range and must leave the arrow still. The 45 degree rotation turns the picture but
// not the direction of the bob.
TEST(HintAnimationTest, ArrowBobsInItsDirection) {
    const Vec2 offsets[] = {{0, -15}, {0, 15},   {15, 0},   {-15, 0}, {-15, -15},
                            {15, 15}, {15, -15}, {-15, 15}, {0, 0}};
    for (int d = 0; d < 9; ++d) {
        SCOPED_TRACE(d);
        // A new stage for each direction, so every bob is timed from zero.
        HintStage st;
        st.hint->ShowArrowHint(Vec2(100, 100), 45, 0.5f, d == 8 ? 12 : d);
        EXPECT_FLOAT_EQ(st.hint->getArrow()->getRotation(), 45);
        st.until(0.5);
        expectAt(st.hint->getArrow(), {100, 100});
        st.until(1.0);
        expectAt(st.hint->getArrow(), Vec2(100, 100) + offsets[d]);
        st.until(1.5);
        expectAt(st.hint->getArrow(), {100, 100});
        st.hint->HideArrowHint();
        expectAt(st.hint->getArrow(), {10000, 10000});
    }
}

// The node swells from the stage's factor 2 to 2.2 and back. Stopping it at 0.45, partway through
// a pulse, must restore exactly 2 rather than leave the size of that moment.
TEST(HintAnimationTest, ScalingEffectPulsesUntilStopped) {
    HintStage st(2048, 1536);
    Node* n = Node::create();
    st.hint->addChild(n);
    st.hint->setScalingEffect(n);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    st.until(0.3);
    EXPECT_FLOAT_EQ(n->getScaleX(), static_cast<float>(1.1 * 2));
    st.until(0.45);
    st.hint->StopScalingEffect(n);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
