// Sorting the spoiled food in each of the three layouts: the drop in the move into the bin's back
// part without a jump, the wrong bin refused, the first-pick voice, the ghosts while no food is
// binned, the milk drops, and the tenth food that hands over to the spray bottle.
#include "app/ChoreKit.h"
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

const bw::Vec2 kFirstHomes[4] = {{0, 0}, {629, 207}, {638, 491}, {753, 212}};

class SortingTest : public FridgeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SortingTest, EachFoodGoesIntoItsOwnBinInTheMove) {
    const int layout = GetParam();
    seedForLayout(layout);
    run();
    const auto& s = f->sorting();
    ASSERT_EQ(s.food_layout, layout);
    EXPECT_EQ(s.foods[1]->getPosition(), kFirstHomes[layout] + bw::Vec2(110, 0));
    openDoor();

    // Food 6 belongs in the left bin: over the right bin's rectangle it stays in the hand.
    bw::Sprite* food6 = s.foods[6];
    const bw::Vec2 home6 = food6->getPosition();
    downOn(food6);
    h.frames(1);
    EXPECT_EQ(s.held_food, 6);
    EXPECT_FALSE(s.hint_ghost_left->isVisible());
    EXPECT_EQ(s.hint_ghost_left->getNumberOfRunningActions(), 0u);
    moveTo(bw::Vec2(435, 235));
    h.frames(1);
    EXPECT_EQ(s.held_food, 6);
    EXPECT_EQ(food6->getPosition(), bw::Vec2(435, 325)) << "90 above the finger";
    upAt(bw::Vec2(435, 235));
    EXPECT_EQ(s.held_food, 0);
    EXPECT_EQ(sounds("Tool Entry & Exit 3.mp3"), 5u) << "four bins' arrivals and the return";
    h.advance(0.5);
    EXPECT_EQ(food6->getPosition(), home6);
    EXPECT_EQ(food6->getLocalZOrder(), 1);
    EXPECT_EQ(food6->getOpacity(), 255);
    h.advance(1.1);
    EXPECT_TRUE(s.hint_ghost_left->isVisible()) << "the ghosts come back while no food is binned";

    // Food 10 into the left bin: binned in the move, without a jump on screen.
    bw::Sprite* food10 = s.foods[10];
    waitInput();
    downOn(food10);
    h.frames(1);
    EXPECT_FALSE(s.milk_drops->isVisible());
    moveTo(bw::Vec2(227, 230));
    EXPECT_EQ(s.held_food, 0);
    EXPECT_EQ(food10->getOpacity(), 254);
    EXPECT_EQ(food10->getParent(), s.bin_left_back);
    EXPECT_EQ(food10->getLocalZOrder(), 1);
    EXPECT_LT(world(food10).distance(screen(bw::Vec2(163 + 110, 265))), 1e-2f);
    EXPECT_EQ(s.binned_count, 1);
    EXPECT_EQ(sounds("Put in Bin.mp3"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    upAt(bw::Vec2(227, 230));
    h.advance(0.9);
    EXPECT_FALSE(s.milk_drops->isVisible()) << "gone for good in the bin";
    EXPECT_FLOAT_EQ(food10->getScale(), 0.5f);

    // A missed drop now brings no ghost back.
    bw::Sprite* food2 = s.foods[2];
    downOn(food2);
    h.frames(1);
    moveTo(bw::Vec2(700, 600));
    upAt(bw::Vec2(700, 600));
    h.advance(3.0);
    EXPECT_FALSE(s.hint_ghost_left->isVisible());
    EXPECT_FALSE(s.hint_ghost_right->isVisible());
    EXPECT_EQ(sounds("Trash the items according to the bin.mp3"), 1u) << "at the first pick only";

    // Food 1 keeps its frame animation until it is in its bin.
    EXPECT_GT(s.foods[1]->getNumberOfRunningActions(), 0u);
    for (int i = 1; i <= 9; ++i)
        if (s.foods[i]->getOpacity() == 255) sortFood(i);
    h.advance(1.0);
    EXPECT_EQ(s.foods[1]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s.foods[1]->getParent(), s.bin_right_back);
}

TEST_P(SortingTest, TheTenthFoodSendsTheBinsAwayAndBringsTheSprayBottle) {
    seedForLayout(GetParam());
    run();
    openDoor();
    for (int i = 1; i <= 9; ++i) sortFood(i);
    const auto& s = f->sorting();
    EXPECT_EQ(s.binned_count, 9);
    waitInput();
    const double t0 = now();
    sortFood(10);
    EXPECT_EQ(s.binned_count, 0);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(f->flies().flies[k]->isVisible());
        EXPECT_EQ(f->flies().flies[k]->getNumberOfRunningActions(), 0u);
    }
    h.advance(t0 + 1.95 - now());
    EXPECT_EQ(f->cleaning().spray_bottle->getPosition(), bw::Vec2(324, 265));
    EXPECT_NEAR(soundAt("Sprinkle some water.mp3") - t0, 1.5, kSlack);
    EXPECT_LT(world(s.bin_right_back).x, 0);
    EXPECT_LT(world(s.bin_left_front).x, 0);
    EXPECT_EQ(s.foods[3]->getParent(), s.bin_right_back) << "the foods leave with their bins";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SortingTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace fridge_test
