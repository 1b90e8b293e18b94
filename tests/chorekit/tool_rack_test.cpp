// The rack-tool helpers on their own: the rack of parked tools, the wiggle's timing on its spot, the hit area
// meeting several targets at once, the finger drop with its shift, the hint loops.
#include <gtest/gtest.h>

#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "layer_test.h"

namespace {

class ToolRackTest : public chorekit_test::LayerTest {};

TEST_F(ToolRackTest, ASlidingToolArrivesWithItsSoundAndWigglesOnItsSpot) {
    bw::Sprite* tool = createSprite(layer, "tool.png", bw::Vec2(-300, 265), 1);
    const bw::Vec2 rack(324, 265);
    ToolRack::slideIn(tool, rack, 1.0f);
    h.advance(0.9);
    EXPECT_EQ(sounds(ToolRack::kToolSound), 0u);
    h.advance(0.6);
    EXPECT_EQ(sounds(ToolRack::kToolSound), 1u);
    EXPECT_NEAR(tool->getPositionX(), 324, 1e-3);
    // Clears what the slide may have left, so that the count of running actions at the end is the
    // wiggle's alone.
    tool->stopAllActions();
    ToolRack::wiggle(tool, rack, 2.0f);
    // 0.25 s after the 2.0 s delay the tool is in the middle of its jump; by 2.6 s the jump is
    // over and the tool is back on its spot.
    h.advance(2.25);
    EXPECT_GT(tool->getPositionY(), 265.5f) << "jumping";
    EXPECT_NE(tool->getRotation(), 0);
    h.advance(0.35);
    EXPECT_NEAR(tool->getPositionY(), 265, 1e-3);
    EXPECT_NEAR(tool->getRotation(), 0, 1e-3) << "the shake ends where it began";
    EXPECT_EQ(tool->getNumberOfRunningActions(), 1u) << "and goes on";
}

TEST_F(ToolRackTest, ARackParksEveryToolPicksTheFirstTakableAndSendsItHomeSilently) {
    // The first point is where a tool rests when in use, the second the place off the screen where
    // add and parkAll put it.
    ToolRack rack(layer, bw::Vec2(200, 150), bw::Vec2(-1300, 150));
    bw::Sprite* a = rack.add("a.png", 15);
    bw::Sprite* b = rack.add("b.png", 15);
    EXPECT_EQ(rack.size(), 2);
    EXPECT_EQ(a->getLocalZOrder(), 15);
    EXPECT_EQ(rack.pickAt(bw::Vec2(200, 150)), -1);
    // The tools overlap and both hold the point (205, 150), so the order in which they were added
    // decides: tool 0 wins.
    a->setPosition(200, 150);
    b->setPosition(210, 150);
    EXPECT_EQ(rack.pickAt(bw::Vec2(205, 150)), 0);
    // An opacity below 255 marks a tool as not takable, so the pick passes on to tool 1.
    a->setOpacity(254);
    EXPECT_EQ(rack.pickAt(bw::Vec2(205, 150)), 1);
    b->setPosition(600, 400);
    // Raised as a dragged tool would be; sendHome has to bring it back to the order given as its
    // last argument.
    b->setLocalZOrder(30);
    rack.sendHome(1, 0.55f, 15);
    EXPECT_FALSE(h.inputEnabled());
    // The tool is home before the 0.55 s lock ends, so arrival alone does not mean that input is
    // open again.
    h.advance(0.5);
    EXPECT_EQ(b->getPosition(), bw::Vec2(200, 150));
    EXPECT_EQ(b->getLocalZOrder(), 15);
    EXPECT_EQ(sounds(ToolRack::kToolSound), 0u) << "a rack's release is silent";
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.1);
    EXPECT_TRUE(h.inputEnabled());
    rack.parkAll();
    EXPECT_EQ(a->getPosition(), bw::Vec2(-1300, 150));
    EXPECT_EQ(b->getPosition(), bw::Vec2(-1300, 150));
    // Indexes count from 0, so with two tools 2 is just past the end and gives null.
    EXPECT_EQ(rack.tool(2), nullptr);
}

TEST_F(ToolRackTest, TheHitAreaMeetsEveryTargetUnderItAndTheFingerDropShifts) {
    bw::Sprite* area = HitArea::create(layer, 2.0f);  // 64 x 64 at scale 2
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(area->getPosition(), bw::Vec2(-300, 265));
    bw::Sprite* a = createSprite(layer, "a.png", bw::Vec2(150, 100), 1);
    bw::Sprite* b = createSprite(layer, "b.png", bw::Vec2(60, 100), 1);
    bw::Sprite* c = createSprite(layer, "c.png", bw::Vec2(300, 100), 1);
    HitArea::place(area, bw::Vec2(100, 100));
    // The area covers x 36 to 164. a starts at 118 and b ends at 92, so both meet it; c starts at
    // 268. The null entry is skipped but keeps its place, which makes b number 2.
    EXPECT_EQ(HitArea::met(area, {a, nullptr, b, c}), (std::vector<int>{0, 2}));
    b->setTag(2);
    EXPECT_EQ(HitArea::met(area, {a, b, c}, [](const bw::Node* n) { return n->getTag() != 2; }),
              (std::vector<int>{0}));
    // Now the area covers x 84 to 116 and misses a, which starts at 118, by 2.
    HitArea::place(area, bw::Vec2(100, 100), 0.5f);  // 32 x 32 now
    EXPECT_TRUE(HitArea::met(area, {a, c}).empty());

    // The box starts at (250, 180) and is 150 wide and 110 high; the last argument is taken off
    // the finger's x first. So 360 - 110 = 250 and 510 - 110 = 400 are the two edges, both inside,
    // while 359 falls just short. Without that argument, x 300 is inside as it stands.
    EXPECT_TRUE(ToolRack::fingerIn(bw::Vec2(360, 180), 250, 180, 150, 110, 110));
    EXPECT_TRUE(ToolRack::fingerIn(bw::Vec2(510, 290), 250, 180, 150, 110, 110));
    EXPECT_FALSE(ToolRack::fingerIn(bw::Vec2(359, 200), 250, 180, 150, 110, 110));
    EXPECT_TRUE(ToolRack::fingerIn(bw::Vec2(300, 200), 250, 180, 150, 110));
}

TEST_F(ToolRackTest, HintLoopsNudgeAndJumpWithoutEnd) {
    bw::Sprite* hand = createSprite(layer, "hand.png", bw::Vec2(500, 300), 1);
    hand->setVisible(false);
    HintLoops::nudge(hand, 2.0f, 15);
    // The hand stays hidden through the 2.0 s wait that opens each cycle; at 2.3 s it is shown and
    // moving to the left.
    h.advance(1.9);
    EXPECT_FALSE(hand->isVisible());
    h.advance(0.4);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_LT(hand->getPositionX(), 500);
    h.advance(1.6);  // 3.9 s: the first cycle of 3.8 s is over
    EXPECT_FALSE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionX(), 500, 1e-3);

    bw::Sprite* ghost = createSprite(layer, "ghost.png", bw::Vec2(0, 0), 1);
    // Starting from scale 0, the ghost can only be seen at 1.02 s if the loop itself has brought
    // it up after its 1.0 s wait.
    ghost->setScale(0);
    HintLoops::ghostJump(ghost, 1.0f, bw::Vec2(700, 400), bw::Vec2(200, 200), 100, 1.0f, 1.2f);
    h.advance(1.02);
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_NEAR(ghost->getScale(), 1.0f, 0.03f);
    h.advance(1.0);
    EXPECT_NEAR(ghost->getPositionX(), 200, 1e-3);
    h.advance(0.3);  // 2.32 s: the next cycle waits at the end of the jump
    EXPECT_NEAR(ghost->getScale(), 0, 1e-3);
    EXPECT_NEAR(ghost->getPositionX(), 200, 1e-3);
}

}  // namespace
