// The helpers that the dish washing brought to the chore kit: random orders, design rectangles,
// slides with their sound, bobbing hands, rubbing dirt and the one loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ChoreKit.h"
#include "app/Globals.h"
#include "app/Toolkit.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "fixtures.h"
#include "harness.h"
#include "layer_test.h"

namespace {

class ChoreKitExtrasTest : public chorekit_test::LayerTest {
  protected:
    // The globals are reset first, so that the layer is set up with them as they are at launch and
    // not as an earlier test left them.
    void SetUp() override {
        resetGlobals();
        LayerTest::SetUp();
    }
};

TEST_F(ChoreKitExtrasTest, AnOrderIsAPermutationDrawnByRejection) {
    for (int n : {4, 8}) {
        SCOPED_TRACE(n);
        // The values are recorded from a fixed seed, and the same seed is set again before
        // drawOrder(), so both work from one sequence.
        bw::Random::seed(9);
        std::vector<uint32_t> v;
        for (int i = 0; i < 400; ++i) v.push_back(bw::Random::next());
        // What rejection takes from the same values.
        std::vector<int> expected;
        // Counts each value taken, also those rejected as repeats, so it points at the first value
        // that the draw must leave unused.
        size_t used = 0;
        while (expected.size() < static_cast<size_t>(n)) {
            // For a power of two the mask gives the remainder: with n = 4 a value of 7 gives 3,
            // and the 1 added makes it 4.
            const int c = static_cast<int>(v[used++] & static_cast<uint32_t>(n - 1)) + 1;
            if (std::find(expected.begin(), expected.end(), c) == expected.end()) expected.push_back(c);
        }
        bw::Random::seed(9);
        const std::vector<int> order = ChoreKit::drawOrder(n);
        EXPECT_EQ(order, expected);
        // The next value drawn has to be the first unused one. A draw that took more or fewer
        // values would shift everything random after it.
        EXPECT_EQ(bw::Random::next(), v[used]) << "one value per candidate";
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
    }
    EXPECT_TRUE(ChoreKit::drawOrder(0).empty());
    // With 3 the mask would not give the remainder, so this size needs the true division.
    EXPECT_EQ(ChoreKit::drawOrder(3).size(), 3u) << "any size, by v mod n";
}

TEST_F(ChoreKitExtrasTest, ADesignRectangleHoldsItsEdges) {
    // The rectangle runs from 271 to 571 and from 304 to 464. Points on the edges count as inside,
    // and a hundredth beyond does not.
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {271, 304, true}, {571, 464, true}, {571.01f, 400, false}, {400, 303.99f, false}, {400, 400, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ChoreKit::inDesignRect(271, 304, 300, 160, bw::Vec2(c.x, c.y)), c.inside)
            << c.x << "," << c.y;
    EXPECT_FALSE(ChoreKit::inDesignRect(10, 10, 0, 0, bw::Vec2(10, 10)))
        << "an empty rectangle holds nothing";
}

TEST_F(ChoreKitExtrasTest, ASlideWaitsThenMovesWithItsSoundCut) {
    // The sound is 2.0 s long, well over the cut, so the stop in the trace cannot be its natural
    // end.
    bwtest::writeWav(ChoreKit::kToolSound, 2.0);
    bw::Sprite* s = createSprite(layer, "tool.png", bw::Vec2(-300, 100), 1);
    ChoreKit::slideBy(s, bw::Vec2(450, 0), 1.0f, 0.5f);
    // At 0.95 s the wait of 1.0 s is not over: no sound yet and no movement. At 1.55 s the slide
    // of 0.5 s has ended at -300 + 450 = 150.
    h.advance(0.95);
    EXPECT_EQ(sounds(ChoreKit::kToolSound), 0u);
    EXPECT_EQ(s->getPositionX(), -300);
    h.advance(0.6);
    EXPECT_NEAR(s->getPositionX(), 150, 1e-3);
    EXPECT_EQ(sounds(ChoreKit::kToolSound), 1u);
    // The sound starts with the slide at 1.0 s and is cut at 1.65 s. The clock now stands at 1.75
    // s.
    h.advance(0.2);
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", ChoreKit::kToolSound}}), 1u) << "cut after 0.65 s";

    bw::Sprite* t = createSprite(layer, "tool.png", bw::Vec2(0, 0), 1);
    ChoreKit::slideToWithSound(t, bw::Vec2(80, 40), 0, 0.1f, "whoosh.mp3", 0.2f);
    h.advance(0.15);
    EXPECT_EQ(t->getPosition(), bw::Vec2(80, 40));
    EXPECT_EQ(sounds("whoosh.mp3"), 1u);
}

TEST_F(ChoreKitExtrasTest, ABobbingHandShowsBobsAndHidesAgainAndAgain) {
    bw::Sprite* hand = createSprite(layer, "hand.png", bw::Vec2(300, 300), 1);
    hand->setVisible(false);
    // This long move would carry the hand away if bobHint() did not stop it first.
    hand->runAction(bw::MoveBy::create(10, bw::Vec2(500, 0)));
    ChoreKit::bobHint(hand, 1.5f, 15);
    h.advance(1.4);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), bw::Vec2(300, 300)) << "what it ran before was stopped";
    h.advance(0.4);  // 1.8 s: one move down
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionY(), 285, 0.5);
    h.advance(1.55);  // 3.35 s: the cycle of 3.3 s is over and the next waits
    EXPECT_FALSE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionY(), 300, 1e-3);
    // The whole cycle is one repeating action, so it goes on without piling up new ones.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
}

TEST_F(ChoreKitExtrasTest, RubbingTakesStepsOffTheDirtUnderTheRubArea) {
    bw::Sprite* dish = createSprite(layer, "dish.png", bw::Vec2(400, 300), 1);
    bw::Sprite* dirt = createSprite(dish, "dirt.png", bw::Vec2(10, 10), 1);
    bw::Sprite* area = createSprite(layer, "area.png", bw::Vec2(100, 100), 1);
    const bw::Vec2 dirtAt = dish->convertToWorldSpace(dirt->getPosition());
    EXPECT_FALSE(ChoreKit::rubHits(area, dirt, 26));
    // Half of the 64-unit box is 32, so an offset of 30 on both axes still leaves the dirt's place
    // inside.
    area->setPosition(dirtAt + bw::Vec2(30, -30));  // the 64-unit box still holds it
    EXPECT_TRUE(ChoreKit::rubHits(area, dirt, 26));
    dirt->setOpacity(25);
    EXPECT_FALSE(ChoreKit::rubHits(area, dirt, 26)) << "too faint to rub";
    dirt->setOpacity(255);
    int left = 255, rubs = 0;
    while (ChoreKit::rubHits(area, dirt, 26)) {
        left = ChoreKit::rubAway(dirt, 10);
        ++rubs;
    }
    // Opacity falls by 10 from 255: after 22 rubs it is 35, still at or above 26, and the 23rd
    // leaves 25, which ends the loop.
    EXPECT_EQ(rubs, 23);
    EXPECT_EQ(left, 25);
    dirt->setOpacity(4);
    // A step larger than what is left stops at 0 and does not go below it.
    EXPECT_EQ(ChoreKit::rubAway(dirt, 10), 0);
}

TEST_F(ChoreKitExtrasTest, OneLoopPlaysAtATimeAndStartsAgainOnceStopped) {
    LoopingSound water("water.mp3");
    EXPECT_FALSE(water.playing());
    EXPECT_TRUE(water.start());
    EXPECT_FALSE(water.start());
    h.advance(5);
    EXPECT_FALSE(water.start());
    EXPECT_EQ(h.trace().count("sound", {{"file", "water.mp3"}, {"loop", true}}), 1u);
    // The effects are stopped behind the object's back. It must notice this by itself, or start()
    // would go on refusing and the water would stay silent.
    bw::AudioEngine::getInstance().stopAllEffects();
    EXPECT_FALSE(water.playing());
    EXPECT_TRUE(water.start());
    water.stop();
    EXPECT_FALSE(water.playing());
    // Of the four calls to start(), only the two made while nothing played gave a sound.
    EXPECT_EQ(sounds("water.mp3"), 2u);
}

}  // namespace
