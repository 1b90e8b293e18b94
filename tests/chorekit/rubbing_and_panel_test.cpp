// The chore helpers for a tool over a turned tool's part and counted wipes.
#include <gtest/gtest.h>

#include "app/ChoreKit.h"
#include "engine/engine.h"
#include "harness.h"

namespace chorekit_test {
namespace {

bw::Sprite* box(bw::Node* parent, const bw::Vec2& at) {
    auto* s = bw::Sprite::create("missing.png");  // the 64 x 64 placeholder
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

TEST(RubbingTest, ASpotIsUnderATurnedToolsPartInTheToolsOwnSpace) {
    bwtest::Harness h;
    bw::Scene* scene = bw::Scene::create();
    h.runScene(scene);
    auto* room = bw::Layer::create();
    scene->addChild(room);
    // The uneven scale means that the room's units differ from the scene's along x, so the boxes
    // must be compared in a common space.
    room->setScaleX(0.8f);
    bw::Sprite* spot = box(room, bw::Vec2(500, 300));
    bw::Sprite* tool = box(room, bw::Vec2(400, 300));
    tool->setRotation(90);
    // At 90 degrees the head lands at (400 + 100, 300), right on the spot. At 0 degrees it stands
    // at (400, 400), where the two 64 x 64 boxes are apart.
    bw::Sprite* head = box(tool, bw::Vec2(32, 132));  // 100 above the tool's centre, turned to its right
    EXPECT_TRUE(ChoreKit::rubHits(head, spot, 0));
    tool->setRotation(0);
    EXPECT_FALSE(ChoreKit::rubHits(head, spot, 0));
    tool->setRotation(90);
    head->setScale(0);
    EXPECT_FALSE(ChoreKit::rubHits(head, spot, 0)) << "a head at scale 0 wipes nothing";
}

TEST(RubbingTest, WipesCountToTheirThresholdAndStopThere) {
    bwtest::Harness h;
    auto* spot = bw::Sprite::create("missing.png");
    spot->setOpacity(0);
    // The loop does not count the call that returns true, hence the + 1. 24 wipes of 10 reach 240,
    // which is not yet enough; the 25th passes it and the opacity jumps to 255.
    int wipes = 0;
    while (!ChoreKit::wipeIn(spot, 10, 240)) ++wipes;
    EXPECT_EQ(wipes + 1, 25);
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_FALSE(ChoreKit::wipeIn(spot, 10, 240));
    // From scale 1, 11 wipes leave 0.23 and the 12th leaves 0.16, below 0.2, so the scale drops to
    // 0. Further wipes return false, so the end is reported once.
    wipes = 0;
    while (!ChoreKit::wipeOut(spot, 0.07, 0.2f)) ++wipes;
    EXPECT_EQ(wipes + 1, 12);
    EXPECT_EQ(spot->getScale(), 0);
    EXPECT_FALSE(ChoreKit::wipeOut(spot, 0.07, 0.2f));
}

}  // namespace
}  // namespace chorekit_test
