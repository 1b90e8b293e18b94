// The sub-popup helpers and the relative tool slide on their own: an opening that a close stops
// before it shows (its growth and its sounds), one that shows when left alone, the flying copy, and
// a slide by that adds to a slide under way.
#include <gtest/gtest.h>

#include "app/SubPopup.h"
#include "app/ToolRack.h"
#include "app/Toolkit.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "layer_test.h"

namespace {

class SubPopupTest : public chorekit_test::LayerTest {
  protected:
    // Also called by hand within a test to get a new scene, layer and popup. The harness stays the
    // same, so its trace keeps growing.
    void SetUp() override {
        LayerTest::SetUp();
        popup = bw::Layer::create();
        layer->addChild(popup, 5);
        popup->setScale(0);
    }
    // The opening is spread over two nodes: the growth and the voice wait on the popup, the
    // opening sound on the layer. Whoever cancels it must name both.
    void openWithSounds() {
        SubPopup::open(popup, 1.0f);
        SubPopup::later(layer, 1.0f, "open.mp3", 0.39f);
        SubPopup::later(popup, 1.3f, "voice.mp3", 1.76f);
    }
    bw::Layer* popup = nullptr;
};

TEST_F(SubPopupTest, LeftAloneTheOpeningShowsWithItsSounds) {
    openWithSounds();
    h.advance(0.9);
    EXPECT_EQ(popup->getScale(), 0);
    h.advance(0.6);
    EXPECT_NEAR(popup->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(sounds("open.mp3"), 1u);
    EXPECT_EQ(sounds("voice.mp3"), 1u);
}

TEST_F(SubPopupTest, ACloseBeforeTheOpeningShowsKeepsThePopupClosedAndSilent) {
    struct Case {
        double closeAt;
        size_t openSounds;
        size_t voices;
    } cases[] = {{0.5, 0, 0}, {1.1, 1, 0}, {1.35, 1, 1}};
    // The cases fall before the opening at 1.0 s, between it and the voice at 1.3 s, and after
    // both. A sound already started counts; one still waiting must not come.
    for (const Case& c : cases) {
        SetUp();
        // Earlier cases have left their sounds in the trace, so each case counts from here.
        const size_t open0 = sounds("open.mp3"), voice0 = sounds("voice.mp3");
        openWithSounds();
        h.advance(c.closeAt);
        // The cancel comes before the close, so that no waiting growth is left to bring the popup
        // back. The list may also hold a null.
        SubPopup::cancelOpening({layer, popup, nullptr});
        SubPopup::close(popup, 0.5f);
        // Longer than either delay, so a step that was still pending would have shown or sounded
        // by now.
        h.advance(3.0);
        EXPECT_EQ(popup->getScale(), 0) << "closed at " << c.closeAt;
        EXPECT_EQ(sounds("open.mp3") - open0, c.openSounds) << "closed at " << c.closeAt;
        EXPECT_EQ(sounds("voice.mp3") - voice0, c.voices) << "closed at " << c.closeAt;
    }
}

TEST_F(SubPopupTest, AFlyingCopyGrowsOnItsWayAndGoes) {
    bw::Sprite* copy = FlyingCopy::launch(layer, "copy.png", bw::Vec2(100, 100), bw::Vec2(300, 200), 5);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->getScale(), 0.1f, 1e-4);
    EXPECT_EQ(copy->getLocalZOrder(), 5);
    h.advance(0.25);
    EXPECT_GT(copy->getPositionX(), 150);
    EXPECT_LT(copy->getPositionX(), 250);
    // Counted while the copy is still flying, so that its removal shows as one child less.
    const size_t before = layer->getChildrenCount();
    h.advance(0.35);
    EXPECT_EQ(layer->getChildrenCount(), before - 1) << "removed on arrival";
}

TEST_F(SubPopupTest, SlidesByAddUp) {
    bw::Sprite* tool = createSprite(layer, "tool.png", bw::Vec2(1500, 200), 1);
    ToolRack::slideInBy(tool, bw::Vec2(-500, 0), 1.0f);
    h.advance(1.2);
    // The first slide is still on record here and is not stopped: -500 and +500 must add up to 0.
    // Each slide plays its own sound, hence two.
    ToolRack::slideInBy(tool, bw::Vec2(500, 0), 0.0f);
    h.advance(1.0);
    EXPECT_NEAR(tool->getPositionX(), 1500, 1e-3) << "back where it started";
    EXPECT_EQ(sounds(ToolRack::kToolSound), 2u);
}

}  // namespace
