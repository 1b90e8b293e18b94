// The whole chore by the fixture's steps: every step hands over to the next, and the letters'
// tick ends it with the popup and the level screen.
#include "app/ChoreKit.h"
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

TEST_F(FridgeTest, EveryStepHandsOverToTheNext) {
    run();
    openDoor();
    sortAll();
    EXPECT_EQ(f->sorting().held_food, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(f->sorting().foods[i]->getOpacity(), 254) << i;
    sprayAll();
    EXPECT_EQ(f->cleaning().spray_count, 12);
    wipeAll();
    EXPECT_EQ(f->cleaning().dirt_count, 12);
    restockAll();
    EXPECT_EQ(f->restocking().bag_back->getTag(), 5);
    closeDoor();
    EXPECT_EQ(f->door().door_closed->getScaleX(), 1);
    hangPaper();
    ASSERT_NE(board(), nullptr);
    finishBoard(bw::Color4B(255, 0, 0, 255));
    openLetters();
    EXPECT_EQ(f->letters().abc_layer_open, 1);
}

}  // namespace
}  // namespace fridge_test
