// Restocking: the serving order from the seeded source, the first food's wiggles and ghost, the
// placing on its own silhouette only, a food placed before its pop, and the door that waits for
// the tenth food.
#include "app/ChoreKit.h"
#include "engine/random.h"
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

// Seeds the random source and then creates a view, in that order, because the serving order is
// already drawn when create returns. The order is handed back as a copy.
std::vector<int> orderFor(uint32_t seed) {
    bw::Random::seed(seed);
    Phase4_FridgeView* layer = Phase4_FridgeView::create();
    std::vector<int> order = layer->restocking().fresh_order;
    const std::string ghost = layer->restocking().fresh_hint_ghost->getFileName();
    const std::string first = "phase8_freshfood" + std::to_string(order[0]) + ".png";
    // Only the tail of the ghost's file name is compared, so a folder in front of it does not
    // matter. The name must be at least as long as the expected one, or substr throws.
    EXPECT_EQ(ghost.substr(ghost.size() - first.size()), first) << "the ghost shows the first food";
    return order;
}

TEST_F(FridgeTest, ASeedServesItsOwnOrderAgainAndAnotherSeedAnother) {
    run();
    const std::vector<int> a = orderFor(7);
    const std::vector<int> b = orderFor(8);
    // Seed 8 ran in between, so equality here shows that the order depends on the seed alone and
    // not on draws made earlier.
    EXPECT_EQ(orderFor(7), a);
    EXPECT_NE(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, the order must be 1 to 10: no food is left out or served twice.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

class RestockTest : public FridgeTest {
  protected:
    // Plays the earlier steps in the game's order, as each one hands over to the next.
    void toRestocking() {
        run();
        openDoor();
        sortAll();
        sprayAll();
        wipeAll();
    }
    // Two lookups: fresh_index counts from 0 along the serving order, and the order holds food
    // numbers from 1. With index 0 and a first entry of 7 this is fresh_foods[7]. The result
    // changes as soon as a food is placed, so tests keep the pointer they need.
    bw::Sprite* current() const {
        const auto& r = f->restocking();
        return r.fresh_foods[static_cast<size_t>(r.fresh_order[static_cast<size_t>(r.fresh_index)])];
    }
    // A food's tag is its number and also the index of its silhouette.
    bw::Vec2 targetOf(const bw::Sprite* food) const {
        return f->restocking().fresh_targets[static_cast<size_t>(food->getTag())];
    }
    /// Down on the food, one move that brings it (90 above the finger) onto `spot`, up.
    void carryTo(const bw::Sprite* food, const bw::Vec2& spot) {
        // A held food rides 90 above the finger, so for a spot at (600, 600) the finger goes to
        // (600, 510). The frames between the events let the view react to each one.
        downOn(food);
        h.frames(1);
        moveTo(spot - bw::Vec2(0, 90));
        h.frames(1);
        upAt(spot - bw::Vec2(0, 90));
        h.frames(1);
    }
};

TEST_F(RestockTest, OnlyItsOwnSilhouetteTakesAFoodAndAMissRestartsTheFirstFoodsHints) {
    toRestocking();
    h.advance(2.5);
    const auto& r = f->restocking();
    bw::Sprite* first = current();
    EXPECT_EQ(first->getPosition(), bw::Vec2(351, 290)) << "popped";
    EXPECT_TRUE(r.fresh_hint_ghost->getNumberOfRunningActions() > 0);

    // Onto another food's silhouette: refused, back to the pop spot.
    const int other = first->getTag() == 1 ? 2 : 1;
    carryTo(first, r.fresh_targets[static_cast<size_t>(other)]);
    EXPECT_EQ(r.fresh_grabbed, 0);
    EXPECT_EQ(first->getOpacity(), 255);
    h.advance(0.5);
    EXPECT_EQ(first->getPosition(), bw::Vec2(351, 290));
    EXPECT_GT(r.bag_back->getNumberOfRunningActions(), 0u) << "the first food's miss brings the wiggle back";
    EXPECT_GT(r.fresh_hint_ghost->getNumberOfRunningActions(), 0u);

    // Onto its own: placed in the move.
    waitInput();
    const double t0 = now();
    // The placing counts during the move: the index goes on and input locks before the food has
    // settled. Opacity 254 marks a placed food, where the refused one above kept 255.
    carryTo(first, targetOf(first));
    EXPECT_EQ(first->getOpacity(), 254);
    EXPECT_EQ(r.fresh_index, 1);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.6);
    EXPECT_EQ(first->getPosition(), targetOf(first));
    EXPECT_NEAR(soundAt("Objects Put in Fridge.mp3") - t0, 0.5, kSlack);

    // A later food's miss restarts nothing.
    h.advance(1.0);
    bw::Sprite* second = current();
    // The ghost is stopped by hand first, so a count of 0 after the miss proves that nothing
    // started it again.
    r.fresh_hint_ghost->stopAllActions();
    carryTo(second, bw::Vec2(600, 600));
    h.advance(0.5);
    EXPECT_EQ(r.bag_back->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(r.fresh_hint_ghost->getNumberOfRunningActions(), 0u);
}

// Timeline from t0: the first food is placed, the lock ends at 0.6 s, the second food is taken
// from the bag at about 0.7 s, and the pop planned by the first placing comes at 1.0 s. It then
// lifts the third food, which has become the current one.
TEST_F(RestockTest, AFoodPlacedBeforeItsPopLeavesThePendingPopItsDeadline) {
    toRestocking();
    h.advance(2.5);
    const auto& r = f->restocking();
    const double t0 = now();
    carryTo(current(), targetOf(current()));
    ASSERT_EQ(r.fresh_index, 1);
    // The second food waits in the bag; taken there once the 0.6 s lock ends, before its pop.
    h.advance(0.65);
    bw::Sprite* second = current();
    EXPECT_EQ(second->getPosition(), bw::Vec2(351, 180));
    const size_t pops = sounds("pop up sound.mp3");
    carryTo(second, targetOf(second));
    EXPECT_EQ(r.fresh_index, 2);
    h.advance(t0 + 1.1 - now());
    EXPECT_EQ(sounds("pop up sound.mp3"), pops + 1);
    EXPECT_NEAR(timeOf("sound", {{"file", "pop up sound.mp3"}}, t0 + 0.1) - t0, 1.0, kSlack);
    // This runs to about 2.1 s, past the 1.7 s at which a pop of the second placing's own would
    // have sounded.
    h.advance(1.0);
    EXPECT_EQ(sounds("pop up sound.mp3"), pops + 1) << "one pop for the two placements";
    EXPECT_EQ(current()->getPosition(), bw::Vec2(351, 290)) << "the third food popped";
}

TEST_F(RestockTest, TheDoorWaitsForTheTenthFoodAndOpensNoMore) {
    toRestocking();
    const auto& door = f->door();
    const bw::Rect box = door.door_open->getBoundingBox();
    // With the bag still full, a tap in the middle of the open door must do nothing.
    tapAt(bw::Vec2(box.getMidX(), box.getMidY()));
    EXPECT_EQ(sounds("Fridge Close.mp3"), 0u);
    restockAll();
    const auto& r = f->restocking();
    EXPECT_EQ(r.bag_back->getTag(), 5);
    // The index stops at 9, the last slot, so looking up the current food stays within the order
    // even after the tenth.
    EXPECT_EQ(r.fresh_index, 9);
    EXPECT_GE(soundAt("Close the door.mp3"), 0);
    closeDoor();
    EXPECT_EQ(sounds("Fridge Close.mp3"), 1u);
    // The two door pictures are switched by their horizontal scale, 1 for shown and 0 for hidden.
    EXPECT_EQ(door.door_closed->getScaleX(), 1);
    EXPECT_EQ(door.door_open->getScaleX(), 0);
    EXPECT_FALSE(door.door_hand->isVisible());
    // Behind the closed door the foods are parked far outside the screen.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(r.fresh_foods[i]->getPosition(), bw::Vec2(100000, 100000)) << i;
    tapAt(bw::Vec2(1050, 290));
    EXPECT_EQ(sounds("Fridge Open.mp3"), 1u) << "the handle opens the door once";
}

}  // namespace
}  // namespace fridge_test
