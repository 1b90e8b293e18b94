// The faults the dish washing does not repeat: a lock that dies with view 1 before view 2, the
// running water started again and again, a cancelled drag left in the hand, a second finger
// taking a second item, a character number out of range, a board that cannot be made or hands
// back twice; and the back key before view 2 comes.
#include "app/SceneProtocol.h"
#include "dishes_fixture.h"
#include "paint/BoardOpener.h"
#include "screens/SettingPanel.h"

namespace dishes_test {
namespace {

TEST_F(DishesTest, ALockTakenJustBeforeViewTwoDoesNotLockViewTwo) {
    wholeView1();
    h.advance(3.2);
    // The sponge taken and let go: input off for 0.5 s, past the end of view 1.
    tapNode(v1->getSponge());
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.4);
    ASSERT_EQ(runningName(), "Phase2_DishCleaning_2");
    EXPECT_TRUE(h.inputEnabled());
    h.advance(3.0);
    EXPECT_TRUE(h.inputEnabled());
    place();
    EXPECT_EQ(view2()->getCurrentItem(), 2);
}

TEST_F(DishesTest, TheWaterLoopPlaysOnceWhateverStartsItAgain) {
    toScrubbing();
    // Sponge releases and a clean dish each ask for the water again.
    for (int i = 0; i < 3; ++i) {
        tapNode(v1->getSponge());
        h.advance(0.6);
    }
    scrubClean();
    EXPECT_EQ(h.trace().count("sound", {{"file", "Water pour in sink.mp3"}}), 1u);
    // Once all effects have stopped, the next start plays it again.
    bw::AudioEngine::getInstance().stopAllEffects();
    tapNode(v1->getSponge());
    EXPECT_EQ(h.trace().count("sound", {{"file", "Water pour in sink.mp3"}, {"loop", true}}), 2u);
}

TEST_F(DishesTest, ACancelledDragIsAReleaseAndOtherFingersWaitForTheHeldItem) {
    enter();
    toPlug();
    plugIn();
    soapIn();
    waterOn();
    // Finger 0 holds dish 4; finger 1 tries dish 3 and the sink, then lifts.
    const bw::Vec2 four = world(v1->getDish(4));
    h.down(four.x, four.y, 0);
    ASSERT_TRUE(v1->isHolding());
    const bw::Vec2 three = world(v1->getDish(3));
    h.down(three.x, three.y, 1);
    const bw::Vec2 sink = screen(v1, kSink);
    h.move(sink.x, sink.y, 1);
    EXPECT_EQ(v1->getDishesInSink(), 0) << "finger 1 moved nothing";
    h.up(sink.x, sink.y, 1);
    EXPECT_TRUE(v1->isHolding()) << "finger 1's end let nothing go";
    // The application leaves mid-drag: the dish goes home.
    const bw::Vec2 away = screen(v1, bw::Vec2(300, 650));
    h.move(away.x, away.y, 0);
    h.cancel(away.x, away.y, 0);
    EXPECT_FALSE(v1->isHolding());
    EXPECT_TRUE(v1->getSettingPanel()->isVisible());
    h.advance(0.6);
    EXPECT_EQ(v1->getDish(4)->getPosition(), bw::Vec2(125, 228));
    // Later touches move nothing.
    h.down(600, 600);
    h.move(sink.x, sink.y);
    h.up(sink.x, sink.y);
    EXPECT_EQ(v1->getDishesInSink(), 0);

    // The same in view 2: a cancelled item goes back to where it came in.
    Phase2_DishCleaning_2* v = runView2();
    waitItem();
    bw::Sprite* it = v->getItemInPlay();
    hold(it, v, bw::Vec2(600, 150));
    ASSERT_TRUE(v->isItemHeld());
    const bw::Vec2 p = screen(v, bw::Vec2(600, 150));
    h.cancel(p.x, p.y);
    EXPECT_FALSE(v->isItemHeld());
    h.advance(0.6);
    EXPECT_EQ(it->getPosition(), bw::Vec2(86, 350));
}

TEST_F(DishesTest, ACharacterNumberOutOfRangeCountsAsTheFirst) {
    Rand_char = 7;
    enter();
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Happy.mp3"), 1u);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Boy_1.json"}, {"name", "Happy"}}), 1u);
    Phase2_DishCleaning_2* v = runView2();
    v->CreateGreatJobPopup();
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Right_Happy.mp3"), 1u);
}

TEST_F(DishesTest, ABoardThatCannotBeMadeGoesOnToThePopupAndASecondHandBackIsRefused) {
    BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return nullptr; });
    Phase2_DishCleaning_2* v = runView2();
    placeAll();
    hangPaper();
    EXPECT_EQ(v->getChildByTag(POPUP_TAG), nullptr);
    ASSERT_NE(v->getPopup().layer, nullptr) << "PaintDone came alone";
    EXPECT_EQ(RecentlyOpenPhase, 2);
    EXPECT_EQ(v->getDrawingPaper()->getFileName().find("TovrinCardIMG"), std::string::npos);

    BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return TestBoard::create(); });
    Phase2_DishCleaning_2* w = runView2();
    placeAll();
    hangPaper();
    auto* board = dynamic_cast<TestBoard*>(w->getChildByTag(POPUP_TAG));
    ASSERT_NE(board, nullptr);
    board->close(bw::Color4B(0, 255, 0, 255));
    bw::Layer* popup = w->getPopup().layer;
    board->handBackAgain();
    EXPECT_EQ(w->getPopup().layer, popup) << "one popup";
    h.advance(12.5);
    EXPECT_EQ(sounds("good work.mp3"), 1u) << "one popup (the first view left before its voice)";
    EXPECT_EQ(runningName(), "LevelScreen");
}

TEST_F(DishesTest, TheBackKeyBeforeViewTwoLeavesForTheLevelScreen) {
    wholeView1();
    h.advance(1.0);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(runningName(), "TransitionRoundFade");
    h.advance(4.0);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_EQ(h.trace().count("scene", {{"name", "Phase2_DishCleaning_2"}}), 0u)
        << "Navigation was cancelled";
    EXPECT_EQ(RecentlyOpenPhase, -1) << "not done";
}

}  // namespace
}  // namespace dishes_test
