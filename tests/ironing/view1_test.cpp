// Ironing view 1: the opening, the clothes from the basket to the board, the strokes of the iron
// and what they bring, the release and the clothes sent back, the fourth cloth and the way to
// view 2; the drag rules for a second finger and a cancelled touch.
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "engine/audio_engine.h"
#include "ironing_fixture.h"
#include "screens/SettingPanel.h"

namespace ironing_test {
namespace {

TEST_F(IroningTest, NoTouchBeforeSevenAndAHalfSecondsWhileTheBasketSlidesIn) {
    enterView1();
    const double t0 = now() - 1.0 / 60;
    bw::Sprite* basket = v1->getClothesBasket();
    bw::Sprite* cloth3 = v1->getBasketCloth(3);
    advanceTo(t0, 1.15);
    EXPECT_TRUE(h.inputEnabled()) << "the round fade ended the 8 s lock";
    EXPECT_NEAR(basket->getPositionX(), -250 - 110, 1e-3);
    EXPECT_NEAR(cloth3->getPositionX(), v1->getClothHome(3).x - 250 - 110, 1e-3);
    advanceTo(t0, 1.75);
    EXPECT_NEAR(basket->getPositionX(), 80 - 110, 1e-3);
    EXPECT_EQ(cloth3->getPosition(), v1->getClothHome(3));
    EXPECT_NEAR(soundAt("Tool Entry & Exit 1.mp3") - t0, 1.0, kSlack);
    EXPECT_NEAR(soundAt("Time to Iron the clothes.mp3") - t0, 1.0, kSlack);

    advanceTo(t0, 7.3);
    grabIron();
    up(v1, v1->getIron()->getPosition());
    EXPECT_EQ(sounds("Tap Button.mp3"), 0u) << "no listener yet";
    advanceTo(t0, 7.6);
    grabIron();
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    EXPECT_TRUE(v1->isIronGrabbed());
}

TEST_F(IroningTest, StrokesCountMovesOverTheBoardWithTheSoleOneMoveBehind) {
    readyView1();
    // Before any cloth lies on the board the iron moves and zooms, but nothing counts.
    iron(5);
    EXPECT_EQ(v1->getStrokeCount(), 0);
    EXPECT_EQ(sounds("Iron on Cloth.mp3"), 0u);
    h.advance(0.35);
    EXPECT_NEAR(v1->getPlayLayer()->getScale(), 1.0f, 1e-3) << "zoomed out again on the release";
    h.advance(0.3);

    landCloth(2);
    EXPECT_EQ(v1->getClothOnBoard(), 2);
    EXPECT_EQ(v1->getBoardCloth(2)->getPosition(), bw::Vec2(785 + 110, 342));
    grabIron();
    h.advance(0.4);
    EXPECT_NEAR(v1->getPlayLayer()->getScale(), 1.15f, 1e-3);
    // A jump of the finger: the first test still uses the iron's rest, far from the board.
    ironMoves(1);
    EXPECT_EQ(v1->getStrokeCount(), 0);
    ironMoves(1);
    EXPECT_EQ(v1->getStrokeCount(), 1);
    EXPECT_EQ(logs("delay=1"), 1u);
    EXPECT_EQ(sounds("Iron on Cloth.mp3"), 1u);
    // Left of x 645 the iron stays at 645, at the finger's height.
    move(v1, bw::Vec2(500, 300));
    h.frames(1);
    EXPECT_EQ(v1->getIron()->getPosition(), bw::Vec2(645, 300));
    EXPECT_EQ(v1->getStrokeCount(), 2);
    // Back over the board, the sole comes from x 645 and misses the first time.
    ironMoves(49);
    EXPECT_EQ(v1->getStrokeCount(), 50);
    EXPECT_EQ(sounds("Iron on Cloth.mp3"), 1u) << "at most once per 3.08 s";

    // Let go at 50: the iron goes home, its sound stops, the count stays.
    up(v1, bw::Vec2(850, 325));
    h.frames(1);
    EXPECT_FALSE(v1->isIronGrabbed());
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "Iron on Cloth.mp3"}, {"reason", "game"}}), 1u);
    EXPECT_EQ(sounds("Tool Entry & Exit 3.mp3"), 2u);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.55);
    EXPECT_EQ(v1->getIron()->getPosition(), bw::Vec2(937 + 110, 604));
    EXPECT_EQ(v1->getIron()->getLocalZOrder(), 1);
    h.advance(3.0);
    grabIron();
    ironMoves(2);
    EXPECT_EQ(v1->getStrokeCount(), 51);
    EXPECT_EQ(logs("delay=51"), 1u);
    EXPECT_EQ(sounds("Iron on Cloth.mp3"), 2u) << "3.08 s on, the sound starts again";
}

TEST_F(IroningTest, SeventyFiveHalfIronsAndOneHundredSixteenFinishesTheCloth) {
    readyView1();
    landCloth(3);
    grabIron();
    ironMoves(75);
    EXPECT_EQ(v1->getStrokeCount(), 74);
    EXPECT_EQ(h.trace().count("particle", {{"file", "steam_1.plist"}, {"what", "reset"}}), 0u);
    ironMoves(1);
    EXPECT_EQ(h.trace().count("particle", {{"file", "steam_1.plist"}, {"what", "reset"}}), 1u);
    h.frames(1);  // a picture change of 0 s acts on the next step
    EXPECT_EQ(v1->getBoardCloth(3)->getFileName(), "ph5_view1_cloth3_2.png");

    ironMoves(40);
    EXPECT_EQ(v1->getStrokeCount(), 115);
    const double done = now();
    ironMoves(1);
    EXPECT_EQ(v1->getStrokeCount(), 0);
    EXPECT_EQ(v1->getIronedCount(), 1);
    EXPECT_FALSE(v1->isIronGrabbed());
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_TRUE(v1->getSettingPanel()->isVisible());
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "Iron on Cloth.mp3"}, {"reason", "game"}}), 1u);
    h.frames(1);
    EXPECT_EQ(v1->getBoardCloth(3)->getFileName(), "ph5_view1_cloth3_3.png");
    // The finger keeps moving: nothing more happens.
    ironMoves(5);
    EXPECT_EQ(v1->getStrokeCount(), 0);
    EXPECT_EQ(logs("delay=117"), 0u);
    advanceTo(done, 1.05);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_NEAR(soundAt("PARTICLE 1.mp3", done) - done, 0.1, kSlack);
    EXPECT_EQ(bursts(v1->getRewardLayer()), std::vector<bw::Vec2>{bw::Vec2(770, 365)});
    size_t praise = 0;
    for (const char* v : kPraiseVoices7) praise += sounds(v);
    EXPECT_EQ(praise, 1u);
    EXPECT_NEAR(v1->getBoardCloth(3)->getPositionX(), 785 + 110 + 500 + 110, 1e-3) << "off to the right";
    EXPECT_EQ(v1->getIron()->getPosition(), bw::Vec2(937 + 110, 604));
    // The basket hint comes back 4 s after the cloth.
    advanceTo(done, 4.1);
    EXPECT_EQ(v1->getHintLayer()->getHand()->getOpacity(), 255);
}

TEST_F(IroningTest, ClothesComeFromTheTopOfTheBasketAndOnlyToAnEmptyBoard) {
    readyView1();
    // Clothes 1 and 2 lie one over the other: the finger takes the higher number.
    down(v1, v1->getClothHome(1));
    h.frames(1);
    EXPECT_EQ(v1->getHeldCloth(), 2);
    EXPECT_FALSE(v1->getBasketCloth(2)->isVisible());
    // Let go outside the square: back to the basket, the hint again, the basket cloth after 0.5 s.
    move(v1, bw::Vec2(400, 600));
    h.frames(1);
    up(v1, bw::Vec2(400, 600));
    h.frames(1);
    EXPECT_EQ(v1->getHeldCloth(), 0);
    EXPECT_EQ(sounds("Tool Entry & Exit 4.mp3"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.62);
    EXPECT_TRUE(v1->getBasketCloth(2)->isVisible());
    EXPECT_FALSE(v1->getBoardCloth(2)->isVisible());
    EXPECT_EQ(v1->getBoardCloth(2)->getPosition(), v1->getClothHome(2));

    landCloth(1);
    EXPECT_EQ(v1->getClothOnBoard(), 2);
    EXPECT_EQ(sounds("Cloth Put in Cupboard.mp3"), 1u);
    // While it lies there the basket gives nothing.
    down(v1, v1->getClothHome(4));
    h.frames(1);
    EXPECT_EQ(v1->getHeldCloth(), 0);
    EXPECT_TRUE(v1->getBasketCloth(4)->isVisible());
    // The first cloth's hand shows the stroke until the iron is taken.
    EXPECT_GT(v1->getIronHand()->getNumberOfRunningActions(), 0u);
    up(v1, v1->getClothHome(4));
    h.frames(1);
    grabIron();
    EXPECT_EQ(v1->getIronHand()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(v1->getIronHand()->isVisible());
}

TEST_F(IroningTest, TheFourthClothEndsTheViewWithItsVoiceAndNoPraise) {
    readyView1();
    for (int i = 4; i >= 2; --i) ironCloth(i);
    for (const char* voice :
         {"Pick another one.mp3", "Iron/Pick the next one to iron.mp3", "Let's iron some more clothes.mp3"})
        EXPECT_LE(sounds(voice), 2u);
    size_t praise = 0;
    for (const char* v : kPraiseVoices7) praise += sounds(v);
    EXPECT_EQ(praise, 3u);
    landCloth(1);
    grabIron();
    ironMoves(116);
    const double done = now();
    ironMoves(1);
    EXPECT_EQ(v1->getIronedCount(), 4);
    EXPECT_EQ(sounds("All the Clothes are ironed,you did a fantastic job.mp3"), 1u);
    h.advance(0.5);
    praise = 0;
    for (const char* v : kPraiseVoices7) praise += sounds(v);
    EXPECT_EQ(praise, 3u);
    advanceTo(done, 4.95);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    advanceTo(done, 5.05);
    EXPECT_EQ(timeOf("scene", {{"name", "TransitionMoveInR"}}, done) > 0, true);
    advanceTo(done, 6.2);
    ASSERT_FALSE(h.scene()->getChildren().empty());
    EXPECT_EQ(h.scene()->getChildren().front()->getClassName(), "Phase5_Ironview_2");
}

// The iron taken again after the last cloth and held while view 2 slides in, or held over a cloth
// when the back key leaves: the transition switches input off, so the finger's lift never reaches
// the view; from the moment it starts leaving, the view holds nothing.
TEST_F(IroningTest, TheViewHoldsNothingOnceItStartsLeaving) {
    for (bool lastCloth : {true, false}) {
        SCOPED_TRACE(lastCloth ? "view 2 slides in after the last cloth" : "the back key");
        bw::Director::getInstance()->reset();
        readyView1();
        if (lastCloth) {
            for (int i = 4; i >= 1; --i) ironCloth(i);
            ASSERT_EQ(v1->getIronedCount(), 4);
        } else {
            landCloth(4);
        }
        grabIron();
        ironMoves(2);
        ASSERT_TRUE(v1->isIronGrabbed());
        EXPECT_EQ(SceneProtocol::layersHolding(), std::vector<bw::Node*>{v1});
        if (lastCloth) {
            for (int f = 0; f < 6 * 60 && !dynamic_cast<bw::TransitionScene*>(h.scene()); ++f) h.frames(1);
            ASSERT_NE(dynamic_cast<bw::TransitionScene*>(h.scene()), nullptr);
        } else {
            h.key(6);
            h.frames(1);
            ASSERT_NE(dynamic_cast<bw::TransitionScene*>(h.scene()), nullptr);
        }
        EXPECT_TRUE(SceneProtocol::layersHolding().empty());
        up(v1, bw::Vec2(850, 325));
        h.frames(1);
        EXPECT_TRUE(SceneProtocol::layersHolding().empty());
    }
}

TEST_F(IroningTest, ADragBelongsToItsFingerAndACancelIsARelease) {
    readyView1();
    landCloth(4);
    grabIron(0);
    // A second finger on the basket or the board is not heard while the iron is held.
    down(v1, v1->getClothHome(3), 1);
    h.frames(1);
    move(v1, bw::Vec2(850, 325), 1);
    h.frames(1);
    move(v1, bw::Vec2(860, 325), 1);
    h.frames(1);
    EXPECT_EQ(v1->getStrokeCount(), 0);
    EXPECT_EQ(v1->getHeldCloth(), 0);
    ironMoves(3, 0);
    EXPECT_EQ(v1->getStrokeCount(), 2);
    // The host cancels the touch: the iron goes home as on a release, and the count stays.
    const bw::Vec2 s = screen(v1, bw::Vec2(850, 325));
    h.cancel(s.x, s.y, 0);
    h.frames(1);
    EXPECT_FALSE(v1->isIronGrabbed());
    EXPECT_EQ(v1->getStrokeCount(), 2);
    h.advance(0.6);
    EXPECT_EQ(v1->getIron()->getPosition(), bw::Vec2(937 + 110, 604));
    up(v1, v1->getClothHome(3), 1);
    h.frames(1);
    grabIron(1);
    ironMoves(2, 1);
    EXPECT_EQ(v1->getStrokeCount(), 3) << "another finger may take the iron once it is free";
}

}  // namespace
}  // namespace ironing_test
