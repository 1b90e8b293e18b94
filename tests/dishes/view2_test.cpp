// Dish washing view 2: the eight items in their drawn order onto the rack and the glass table,
// the hint rule, the paper on the wall, the board and the popup back to the level screen.
#include <algorithm>

#include "app/HintAnimation.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "dishes_fixture.h"
#include "engine/random.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dishes_test {
namespace {

/// Whether the hint hand stands at the start of a hint from the items' arrival place.
bool hintShown(Phase2_DishCleaning_2* v) {
    return v->getHintLayer()->getHand()->getPosition() == bw::Vec2(103 + 50, 350);
}

class RackTest : public DishesTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RackTest, EveryItemOnceToItsPlaceWithTheHintRule) {
    bw::Random::seed(GetParam());
    Phase2_DishCleaning_2* v = runView2();
    EXPECT_TRUE(h.inputEnabled()) << "no lock at the start";
    std::vector<int> order;
    for (int n = 1; n <= 8; ++n) order.push_back(v->getItemOrder(n));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(hintShown(v)) << "the first item always has its hint";
    advanceTo(2.7);
    EXPECT_EQ(v->getItemInPlay()->getPosition(), P(86, 350));
    EXPECT_NEAR(soundAt("Tool Entry & Exit 2.mp3") - t0, 2.0, kSlack);

    bool platePlaced = false, glassPlaced = false, missedOne = false;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        bw::Sprite* it = v->getItemInPlay();
        const int k = order[static_cast<size_t>(n - 1)];
        ASSERT_EQ(it->getTag(), k);
        const bool plate = k <= 4;
        if (plate && !missedOne) {
            // A plate over the glass table stays in the finger and goes back when let go.
            missedOne = true;
            waitItem();
            hold(it, v, kGlassTable);
            EXPECT_TRUE(v->isItemHeld());
            EXPECT_TRUE(v->getSettingPanel()->isVisible()) << "the panel shows over an area";
            const bw::Vec2 p = screen(v, kGlassTable);
            h.up(p.x, p.y);
            EXPECT_FALSE(h.inputEnabled());
            EXPECT_EQ(hintShown(v), !platePlaced) << "a missed plate's hint";
            h.advance(0.55);
            EXPECT_EQ(it->getPosition(), P(86, 350));
            EXPECT_TRUE(v->getItemShadow(k)->isVisible());
        }
        place();
        EXPECT_EQ(v->getCurrentItem(), n + 1);
        // A glass counts for the next glass at once, a plate for the next plate only after it.
        const bool platesBefore = platePlaced;
        (plate ? platePlaced : glassPlaced) = true;
        if (n < 8) {
            EXPECT_FALSE(h.inputEnabled()) << "2.0 s after each item but the eighth";
            const bool nextPlate = order[static_cast<size_t>(n)] <= 4;
            EXPECT_EQ(hintShown(v), nextPlate ? !platesBefore : !glassPlaced) << "hint for item " << n + 1;
        } else {
            EXPECT_TRUE(h.inputEnabled()) << "no lock after the eighth";
        }
        h.advance(0.55);
        EXPECT_NEAR(it->getPositionX(), v->getSlot(k).x, 1e-3);
        EXPECT_NEAR(it->getPositionY(), v->getSlot(k).y + 10, 1e-3);
        EXPECT_EQ(it->getLocalZOrder(), k);
    }
    size_t praise = 0;
    for (const char* voice : kPraiseVoices4) praise += sounds(voice);
    EXPECT_EQ(praise, 8u);
    EXPECT_EQ(sounds("Plates Put.mp3"), 4u);
    EXPECT_EQ(sounds("Glass Put.mp3"), 4u);
    h.advance(0.4);
    EXPECT_EQ(v->getDrawingPaper()->getPosition(), P(109, 351));
    EXPECT_EQ(v->getHintLayer()->getHand()->getPosition(), bw::Vec2(78 + 50, 351)) << "the paper's hint";
}

INSTANTIATE_TEST_SUITE_P(Draws, RackTest, ::testing::Values(1u, 2u, 3u, 7u, 11u));

TEST_F(DishesTest, ThePaperOnTheWallOpensTheBoardWhosePictureItShowsThenThePopup) {
    Phase2_DishCleaning_2* v = runView2();
    placeAll();
    h.advance(1.0);
    // Let go beside the wall: back, and the hint again.
    drag(v->getDrawingPaper(), v, bw::Vec2(600, 300));
    h.advance(0.55);
    EXPECT_EQ(v->getDrawingPaper()->getPosition(), P(109, 351));
    const double hung = now();
    hold(v->getDrawingPaper(), v, kWall);
    EXPECT_EQ(v->getDrawingPaper()->getOpacity(), kItemUsed);
    EXPECT_FALSE(v->isPaperHeld());
    const bw::Vec2 w = screen(v, kWall);
    h.up(w.x, w.y);
    h.advance(0.9);
    EXPECT_EQ(v->getDrawingPaper()->getPosition(), P(412, 672));
    EXPECT_FLOAT_EQ(v->getPaperTape()->getScaleX(), 1.0f);
    EXPECT_EQ(v->getChildByTag(POPUP_TAG), nullptr);
    h.advance(0.2);
    auto* board = dynamic_cast<TestBoard*>(v->getChildByTag(POPUP_TAG));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLocalZOrder(), POPUP_Z);
    EXPECT_FALSE(v->getSettingPanel()->isVisible());
    h.advance(0.1);
    EXPECT_NEAR(soundAt("pop up Window open.mp3", hung) - hung, 1.1, kSlack);
    // Under the board the view takes no touch and no back key.
    h.key(6);
    h.tap(100, 100);
    h.frames(2);
    EXPECT_EQ(runningName(), "Phase2_DishCleaning_2");

    board->close(bw::Color4B(0, 0, 255, 255));
    const double closed = now();
    EXPECT_EQ(RecentlyOpenPhase, 2);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_NE(v->getDrawingPaper()->getFileName().find("TovrinCardIMG.png"), std::string::npos);
    EXPECT_EQ(v->getDrawingPaper()->getContentSize(), bw::Size(16, 16)) << "the whole new picture";
    EXPECT_FLOAT_EQ(v->getDrawingPaper()->getScale(), 0.35f);
    EXPECT_EQ(v->getPopup().layer->getParent(), v);
    h.advance(6.1);
    EXPECT_NEAR(v->getPopup().layer->getScale(), 1.0f, 1e-4);
    EXPECT_NEAR(soundAt("good work.mp3", closed) - closed, 6.0, kSlack);
    h.advance(6.2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_NEAR(timeOf("scene", {{"name", "TransitionRoundFade"}}, closed) - closed, 11.0, kSlack);
    EXPECT_EQ(CompletePhase[1], 2) << "the dishes icon is done";
}

}  // namespace
}  // namespace dishes_test
