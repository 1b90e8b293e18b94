// The drag rules: a cancelled touch is a release, and a pick-up belongs to the finger that made it;
// other fingers are ignored to their own end, also when they move in the same event.
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

TEST_F(FridgeTest, ACancelledDragSendsTheFoodHome) {
    run();
    openDoor();
    bw::Sprite* food = f->sorting().foods[3];
    const bw::Vec2 home = food->getPosition();
    downOn(food);
    moveTo(bw::Vec2(600, 600));
    ASSERT_EQ(f->sorting().held_food, 3);
    const bw::Vec2 p = screen(bw::Vec2(600, 600));
    h.cancel(p.x, p.y);
    EXPECT_EQ(f->sorting().held_food, 0);
    h.advance(0.5);
    EXPECT_EQ(food->getPosition(), home);
    EXPECT_EQ(food->getOpacity(), 255);
}

TEST_F(FridgeTest, ASecondFingerIsIgnoredWhileTheFirstHoldsAndToItsOwnEnd) {
    run();
    openDoor();
    const auto& s = f->sorting();
    bw::Sprite* food1 = s.foods[1];  // right bin
    bw::Sprite* food2 = s.foods[2];  // right bin
    const bw::Vec2 home2 = food2->getPosition();
    downOn(food1, 0);
    downOn(food2, 1);
    EXPECT_EQ(s.held_food, 1);
    EXPECT_EQ(food2->getPosition(), home2) << "not lifted";
    moveTo(bw::Vec2(435, 235), 1);  // the second finger over the right bin
    EXPECT_EQ(s.held_food, 1);
    EXPECT_EQ(food1->getOpacity(), 255);
    // Both in one event: the holding finger decides.
    const bw::Vec2 far = screen(bw::Vec2(700, 600));
    const bw::Vec2 bin = screen(bw::Vec2(435, 235));
    bw::Director::getInstance()->handleTouchesMove(
        {1, 0}, {bw::Vec2(bin.x, 768 - bin.y), bw::Vec2(far.x, 768 - far.y)});
    EXPECT_EQ(s.held_food, 1);
    EXPECT_EQ(food1->getPosition(), bw::Vec2(700, 690));
    moveTo(bw::Vec2(435, 235), 0);
    EXPECT_EQ(s.held_food, 0);
    EXPECT_EQ(food1->getOpacity(), 254);
    // The hold is over, but the second finger stays ignored until it lifts.
    h.advance(0.6);
    moveTo(bw::Vec2(600, 600), 1);
    upAt(bw::Vec2(600, 600), 1);
    EXPECT_EQ(food2->getPosition(), home2);
    upAt(bw::Vec2(435, 235), 0);
    downOn(food2, 1);
    EXPECT_EQ(s.held_food, 2) << "a new touch of that finger counts";
}

}  // namespace
}  // namespace fridge_test
