// The faults the dinner does not repeat: a cancelled drag left in the hand, a second finger taking
// a second item, a character number out of range, a board handing back twice, a board that cannot
// be made, a greeting that goes on speaking after a chair tap.
#include "app/SceneProtocol.h"
#include "app/TransitionRoundFade.h"
#include "dinner_fixture.h"
#include "paint/BoardOpener.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dinner_test {
namespace {

TEST_F(DinnerTest, ACancelledDragIsAReleaseAndTheItemGoesHome) {
    enter();
    chairs();
    waitReady(d->getClothThumb());
    hold(d->getClothThumb(), d->getChair(4));
    ASSERT_EQ(d->getHeldItem(), DinnerView::kCloth);
    EXPECT_FALSE(d->getSettingPanel()->isVisible());
    const bw::Vec2 at = world(d->getChair(4));
    h.cancel(at.x, at.y - 50);  // the application leaves mid-drag
    EXPECT_EQ(d->getHeldItem(), DinnerView::kNothing);
    EXPECT_TRUE(d->getSettingPanel()->isVisible());
    EXPECT_TRUE(d->isScheduled("ShowHint"));
    h.advance(0.6);
    EXPECT_EQ(d->getClothThumb()->getPosition(), bw::Vec2(198, 659));
    // A later touch elsewhere moves nothing.
    h.down(600, 600);
    h.move(620, 620);
    h.up(620, 620);
    EXPECT_EQ(d->getClothThumb()->getPosition(), bw::Vec2(198, 659));
}

TEST_F(DinnerTest, APickUpBelongsToItsFingerAndOtherFingersAreIgnoredUntilItEnds) {
    enter();
    toPlates();
    // Finger 0 takes design 1; finger 1 tries design 2 and a place, then lifts.
    const bw::Vec2 first = world(d->getPlateThumb(1));
    h.down(first.x, first.y, 0);
    ASSERT_EQ(d->getHeldItem(), DinnerView::kPlate);
    const bw::Vec2 second = world(d->getPlateThumb(2));
    h.down(second.x, second.y, 1);
    EXPECT_FLOAT_EQ(d->getPlateThumb(2)->getScale(), 0.9f) << "finger 1 took nothing";
    EXPECT_EQ(SelectedPlate, 1);
    const bw::Vec2 place2 = world(d->getPlatePlace(2));
    h.move(place2.x, place2.y - 50, 1);
    EXPECT_EQ(d->getPlatePlace(2)->getOpacity(), kItemAvailable) << "finger 1 moved nothing";
    h.up(place2.x, place2.y - 50, 1);
    EXPECT_EQ(d->getHeldItem(), DinnerView::kPlate) << "finger 1's end dropped nothing";
    EXPECT_FALSE(d->getSettingPanel()->isVisible());
    // Finger 2 begins during the pick-up and ends after it: ignored to its end.
    h.down(600, 600, 2);
    const bw::Vec2 place1 = world(d->getPlatePlace(1));
    h.move(place1.x, place1.y - 50, 0);
    EXPECT_EQ(d->getPlatePlace(1)->getOpacity(), kItemUsed) << "finger 0 placed it";
    EXPECT_EQ(d->getHeldItem(), DinnerView::kNothing);
    const size_t lines = h.trace().count("log");
    h.up(600, 600, 2);
    EXPECT_EQ(h.trace().count("log"), lines) << "finger 2 stays ignored";
}

TEST_F(DinnerTest, ACharacterNumberOutOfRangeCountsAsTheFirst) {
    for (int bad : {0, 5, -3}) {
        SCOPED_TRACE(bad);
        Rand_char = bad;
        EXPECT_EQ(SceneProtocol::characterName(), "Boy_1");
    }
    Rand_char = 0;
    enter();
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Happy.mp3"), 1u);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Boy_1.json"}, {"name", "Happy"}}), 1u);
    d->CreateGreatJobPopup();
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Right_Happy.mp3"), 1u);
}

TEST_F(DinnerTest, ABoardHandsBackOncePerOpening) {
    enter();
    toPlates();
    plate(1, 1, 1);
    EXPECT_EQ(DishCounter, 2);
    // The removed board's parent is gone; a hand-back the dinner did not ask for is dropped.
    d->SetPaintPhoto(h.writableDir() + "TovrinCardIMG.png");
    d->PaintDone();
    EXPECT_EQ(DishCounter, 2);
    EXPECT_EQ(logs("PaintDone with no decoration board open: ignored"), 1u);
    EXPECT_EQ(logs("SetPaintPhoto with no decoration board open: ignored"), 1u);
    EXPECT_FALSE(d->getPlate(2)->isVisible());

    // A board that hands back twice before it goes.
    put(d->getPlateThumb(2), d->getPlatePlace(2));
    h.advance(1.6);
    ASSERT_NE(board(), nullptr);
    board()->close(kPlateColours[1]);
    board()->handBackAgain();
    EXPECT_EQ(DishCounter, 3);
    EXPECT_EQ(logs("move 2 DishCounter===3"), 1u);
    EXPECT_EQ(logs("move 2 DishCounter===4"), 0u);
}

TEST_F(DinnerTest, ABoardThatCannotBeMadeIsLoggedAndThePlateStepGoesOn) {
    BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return nullptr; });
    enter();
    toPlates();
    put(d->getPlateThumb(1), d->getPlatePlace(1));
    const size_t children = d->getChildrenCount();
    h.advance(1.1);
    EXPECT_EQ(logs("decoration board 1 could not be made: going on without it"), 1u);
    EXPECT_EQ(d->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_EQ(d->getChildrenCount(), children) << "no child added";
    EXPECT_EQ(DishCounter, 2);
    EXPECT_EQ(SelectedPlate, 0);
    EXPECT_TRUE(d->getSettingPanel()->isVisible());
    // The next plate can be set at once.
    put(d->getPlateThumb(2), d->getPlatePlace(2));
    h.advance(1.1);
    EXPECT_EQ(DishCounter, 3);
}

TEST_F(DinnerTest, AChairTappedAsSoonAsInputOpensSilencesTheGreetingForGood) {
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = DinnerView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    d = dynamic_cast<DinnerView*>(scene->getChildren().front());
    ASSERT_NE(d, nullptr);
    // The fade's end opens input, about 1.0 s in; the greeting would speak from 2.4 s.
    while (!h.inputEnabled()) h.frames(1);
    const double tapAt = now();
    tapNode(d->getChair(1));
    ASSERT_EQ(sounds("Arrange those chairs.mp3"), 1u) << "the chair took the tap";
    h.advance(8.0);
    EXPECT_EQ(soundAt("Boy_1_Happy.mp3", tapAt), -1);
    EXPECT_EQ(soundAt("Boy_1_Sad_Step_1.mp3", tapAt), -1);
    EXPECT_NEAR(d->getCharacter()->getPositionX(), 1300 + 110, 1e-3) << "the character left";
}

}  // namespace
}  // namespace dinner_test
