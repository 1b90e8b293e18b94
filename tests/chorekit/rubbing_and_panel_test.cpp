// The chore helpers for a tool over a turned tool's part, counted wipes, and paged panels.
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
    room->setScaleX(0.8f);
    bw::Sprite* spot = box(room, bw::Vec2(500, 300));
    bw::Sprite* tool = box(room, bw::Vec2(400, 300));
    tool->setRotation(90);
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
    int wipes = 0;
    while (!ChoreKit::wipeIn(spot, 10, 240)) ++wipes;
    EXPECT_EQ(wipes + 1, 25);
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_FALSE(ChoreKit::wipeIn(spot, 10, 240));
    wipes = 0;
    while (!ChoreKit::wipeOut(spot, 0.07, 0.2f)) ++wipes;
    EXPECT_EQ(wipes + 1, 12);
    EXPECT_EQ(spot->getScale(), 0);
    EXPECT_FALSE(ChoreKit::wipeOut(spot, 0.07, 0.2f));
}

TEST(PagedPanelTest, ShowsOnePageAndDimsTheArrowAtEachEnd) {
    bwtest::Harness h;
    std::vector<bw::Node*> items;
    for (int i = 0; i < 8; ++i) items.push_back(bw::Sprite::create("missing.png"));
    auto* back = bw::Sprite::create("missing.png");
    auto* on = bw::Sprite::create("missing.png");
    PagedPanel::show(items, 1, 4, back, on);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->getScale(), i >= 4 ? 1 : 0) << i;
    EXPECT_EQ(back->getOpacity(), 255);
    EXPECT_EQ(on->getOpacity(), PagedPanel::kDimmed);
    EXPECT_FALSE(PagedPanel::isActiveArrow(on, on->getPosition()));
    EXPECT_TRUE(PagedPanel::isActiveArrow(back, back->getPosition()));
    PagedPanel::show(items, 2, 4, back, on);  // no such page: nothing changes
    EXPECT_EQ(items[4]->getScale(), 1);
    EXPECT_EQ(back->getOpacity(), 255);
}

}  // namespace
}  // namespace chorekit_test
