// The dinner played step by step as a child plays it: the opening, the chairs, the cloth and its
// panel, candles, bowls, plates with their boards, spoons, glasses, juice and the way back.
#include <map>

#include "app/ChoreKit.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/TransitionRoundFade.h"
#include "dinner_fixture.h"
#include "engine/progress_timer.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dinner_test {
namespace {

// The size check comes first because s.size() - end.size() is unsigned and would wrap round for a
// string shorter than the ending. Matching the tail leaves the folder in front of a picture's name
// out of the comparison.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Takes the name from the newest "scene" record in the trace, so while a fade runs the answer is
// the transition's name, not the scene coming in. back() needs a record to exist: call this after
// a scene has been run.
std::string runningName(const bwtest::Harness& h) {
    return h.trace().find("scene").back()["name"].get<std::string>();
}

// ---- opening ------------------------------------------------------------------------------------

TEST_F(DinnerTest, OpeningThroughTheFadeLayoutVoicesGreetingAndGhostChair) {
    // The length matters below: begun at 2.4 s, a 3.0 s greeting would last until 5.4 s, so the
    // stop expected at 4.46 s is a real cut and not the sound running out.
    writeWav("Boy_1_Happy.mp3", 3.0);
    h.runScene(LevelScreen::createScene());
    h.advance(0.5);
    // Taken just before the scene is replaced, so the times below count from the start of the fade
    // and not from the start of the dinner's input.
    const double t0 = now();
    bw::Scene* scene = DinnerView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    d = dynamic_cast<DinnerView*>(scene->getChildren().front());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Runningview, 1);
    EXPECT_EQ(DishCounter, 1);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : DinnerView"}}), 1u);
    EXPECT_FLOAT_EQ(d->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(d->getBackground()->getScaleX(), 1.25f);
    EXPECT_EQ(d->getSettingPanel()->getLocalZOrder(), 1000);
    // A freshly created panel supplies the default place, so the test pins the dinner's shift of
    // 55 and keeps holding if the default itself moves.
    EXPECT_FLOAT_EQ(d->getSettingPanel()->getPositionX(), SettingPanel::create()->getPositionX() + 55);
    EXPECT_EQ(d->getSpoonThumb(2)->getColor(), bw::Color3B(250, 224, 226));
    EXPECT_TRUE(d->getSpoonPlace(1)->isFlippedX());
    EXPECT_FALSE(d->getSpoonPlace(2)->isFlippedX());

    // The engine's rule: the end of the fade switches input on, whatever lock the initialiser set.
    advanceTo(t0, 0.9);
    // The two checks stand 0.1 s either side of the end of the 1.0 s fade, which leaves room for
    // frame steps without letting a much earlier or later switch pass.
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 1.1);
    EXPECT_TRUE(h.inputEnabled());

    advanceTo(t0, 2.3);  // the ghost chair's first slide, from chair 1 towards the table
    bw::Sprite* ghost = d->getGhostChair();
    EXPECT_FLOAT_EQ(ghost->getScale(), 1.0f);
    EXPECT_EQ(ghost->getOpacity(), 100);
    EXPECT_GT(ghost->getPositionX(), 170);
    advanceTo(t0, 2.6);
    // Between slides the ghost is hidden by scale 0, not by visibility or opacity, so scale is
    // what tells a running slide from the pause.
    EXPECT_EQ(ghost->getScale(), 0);
    advanceTo(t0, 7.1);  // 5 s later the next slide starts from chair 1
    EXPECT_FLOAT_EQ(ghost->getScale(), 1.0f);

    // soundAt gives an absolute time, hence the subtraction of t0. A sound that was not played
    // gives -1, which lands far outside the slack, so these lines also prove that the sounds were
    // played.
    EXPECT_NEAR(soundAt("It's dinner time,Let's arrange the table properly.mp3", t0) - t0, 1.0, kSlack);
    EXPECT_NEAR(soundAt("character entry.mp3", t0) - t0, 2.0, kSlack);
    EXPECT_NEAR(soundAt("Boy_1_Happy.mp3", t0) - t0, 2.4, kSlack);
    // The greeting is cut at the same 4.46 s at which the next line starts, so the two voices do
    // not overlap.
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Boy_1_Happy.mp3"}}, t0) - t0, 4.46, kSlack);
    EXPECT_NEAR(soundAt("Boy_1_Sad_Step_1.mp3", t0) - t0, 4.46, kSlack);
    advanceTo(t0, 7.9);
    EXPECT_NEAR(d->getCharacter()->getPositionX(), 1300 + 110, 1e-3);
}

TEST_F(DinnerTest, WithoutAFadeNothingAnswersForSevenSecondsThenTheBackKeyLeaves) {
    // Ten seconds outlast the roughly 8.1 s at which the back key finally leaves, so the voice has
    // not run out by itself when the stop of all sounds is checked.
    writeWav("It's dinner time,Let's arrange the table properly.mp3", 10.0);
    run();
    h.advance(0.5);
    // Pressed at 0.5 s, inside the lock. The dinner must still be running at about 8.1 s, which
    // shows that the key was dropped and not kept until input opened.
    h.key(6);
    h.advance(6.3);
    // At 6.8 s the 7.0 s lock still holds, so the chair must give no click; 0.3 s later, at 7.1 s,
    // input is open.
    tapNode(d->getChair(1));
    EXPECT_EQ(sounds("Tap Button.mp3"), 0u);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.3);
    EXPECT_TRUE(h.inputEnabled());
    h.advance(1.0);
    EXPECT_EQ(runningName(h), "DinnerView");
    h.key(6);
    // One frame lets the replacement take effect. The fade has only begun, so the newest scene
    // record names the transition.
    h.frames(1);
    EXPECT_EQ(runningName(h), "TransitionRoundFade");
    // Leaving before the chore is finished stores -1; the finished dinner stores 1, as the last
    // pour's test expects.
    EXPECT_EQ(RecentlyOpenPhase, -1);
    EXPECT_GE(h.trace().count("sound_stop", {{"reason", "all"}}), 1u);
}

// ---- chairs -------------------------------------------------------------------------------------

TEST_F(DinnerTest, ChairsTheVoiceOnceEveryTapCutsTheSoundsAndSendsTheCharacterOut) {
    enter();
    h.advance(0.2);
    tapNode(d->getChair(1));
    EXPECT_EQ(sounds("Arrange those chairs.mp3"), 1u);
    EXPECT_EQ(d->getChair(1)->getOpacity(), kItemUsed);
    EXPECT_EQ(d->getGhostChair()->getPosition(), ChoreKit::parkingSpot());
    h.frames(2);
    tapNode(d->getChair(1));  // moving, and moved: no answer
    // Still one click after two taps on chair 1: the second tap was refused both as a click and as
    // a move.
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    // Counted beforehand because the first chair may already have stopped sounds; the difference
    // shows that chair 2 adds exactly one stop of its own.
    const size_t stopsBefore = h.trace().count("sound_stop", {{"reason", "all"}});
    tapNode(d->getChair(2));
    EXPECT_EQ(h.trace().count("sound_stop", {{"reason", "all"}}), stopsBefore + 1);
    EXPECT_EQ(sounds("Arrange those chairs.mp3"), 1u);
    tapNode(d->getChair(3));
    tapNode(d->getChair(4));
    EXPECT_EQ(sounds("Very good.mp3"), 1u);
    h.advance(0.55);
    EXPECT_NEAR(d->getCharacter()->getPositionX(), 1300 + 110, 1e-3);
    // Chairs are numbered from 1 and these arrays from 0, hence k - 1. The left pair ends at 355
    // degrees and the right pair at 5, the same small tilt mirrored.
    const bw::Vec2 places[] = {{245, 376}, {134, 180}, {785, 364}, {872, 197}};
    const float angles[] = {355, 355, 5, 5};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(d->getChair(k)->getPosition(), places[k - 1]) << k;
        EXPECT_FLOAT_EQ(d->getChair(k)->getRotation(), angles[k - 1]) << k;
    }
    h.advance(0.5);
    EXPECT_EQ(d->getClothThumb()->getPosition(), bw::Vec2(198, 659));
    EXPECT_EQ(d->getHintHand()->getNumberOfRunningActions(), 1u) << "the cloth hint runs";
}

// ---- cloth --------------------------------------------------------------------------------------

TEST_F(DinnerTest, ClothPanelPagesADesignFliesToTheTableAndATapBesideClosesIt) {
    enter();
    chairs();
    carry(d->getClothThumb(), d->getTableCloth());
    EXPECT_EQ(sounds("Spread a Table Mate.mp3"), 1u);
    EXPECT_EQ(d->getHintHand()->getPosition(), ChoreKit::parkingSpot());
    const double t0 = now();
    advanceTo(t0, 1.1);
    EXPECT_EQ(d->getClothPanel()->getPosition(), bw::Vec2(140, 382));
    EXPECT_NEAR(soundAt("Select your favorite table mate.mp3", t0) - t0, 1.02, kSlack);

    tapNode(d->getPanelUp());  // the page shown: dimmed, no answer
    // Design 6 belongs to the second page, so its scale of 0 proves that the dimmed arrow did not
    // turn the page.
    EXPECT_FLOAT_EQ(d->getClothDesign(6)->getScale(), 0);
    tapNode(d->getPanelDown());
    EXPECT_EQ(d->getPanelDown()->getOpacity(), 150);
    EXPECT_EQ(d->getPanelUp()->getOpacity(), 255);
    // A page is shown by scale: designs 1 to 5 make the first page and 6 to 10 the second. After
    // the down arrow the first five must be at 0 and the others at 1.
    for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(d->getClothDesign(k)->getScale(), k > 5 ? 1.0f : 0.0f) << k;
    h.advance(0.5);
    tapNode(d->getClothDesign(7));
    // Four chairs plus the cloth pick-up, the down arrow and the design make seven. The tap on the
    // dimmed up arrow would have made eight.
    EXPECT_EQ(sounds("Tap Button.mp3"), 4u + 3u);  // chairs, cloth, arrow, design
    // The table cloth stays hidden while the chosen design is on its way, and appears with the new
    // picture once the flight is over, within 0.6 s.
    EXPECT_FALSE(d->getTableCloth()->isVisible());
    h.advance(0.6);
    EXPECT_TRUE(d->getTableCloth()->isVisible());
    EXPECT_TRUE(endsWith(d->getTableCloth()->getFileName(), "dinner_view_TableCloth_Use_7.png"));

    const size_t clicks = sounds("Tap Button.mp3");
    h.tap(700, 700);  // beside the panel: no click, no voice
    EXPECT_EQ(sounds("Tap Button.mp3"), clicks);
    const double t1 = now();
    advanceTo(t1, 1.1);
    // Closing with a tap beside the panel skips the candle voice but still starts the candle step,
    // as the next checks show. Closing with the arrow does speak, which the following test covers.
    EXPECT_EQ(sounds("Candles.mp3"), 0u);
    EXPECT_TRUE(d->getCandlePlace(1)->isVisible());
    EXPECT_TRUE(d->getCandlePlace(2)->isVisible());
    EXPECT_EQ(d->getCandle(1)->getPosition(), bw::Vec2(180, 668));
    EXPECT_EQ(d->getClothPanel()->getPosition(), bw::Vec2(-300, 382));
    EXPECT_TRUE(endsWith(d->getTableCloth()->getFileName(), "_Use_7.png")) << "the last design stays";
}

TEST_F(DinnerTest, ClothClosedByTheArrowWithoutADesignLaysTheFirst) {
    enter();
    chairs();
    cloth(0);
    EXPECT_EQ(sounds("Candles.mp3"), 1u);
    EXPECT_TRUE(d->getTableCloth()->isVisible());
    EXPECT_TRUE(endsWith(d->getTableCloth()->getFileName(), "dinner_view_TableCloth_Use_1.png"));
}

// ---- candles and bowls --------------------------------------------------------------------------

TEST_F(DinnerTest, CandlesAMissedDropGoesHomeAndATakenPlaceRefuses) {
    enter();
    chairs();
    cloth();
    // Candle 1 released over nothing: home to its shelf, the hint back 1 s later.
    waitReady(d->getCandle(1));
    // Chair 4 serves as a spot that accepts no candle, so the candle stays in the hand until the
    // finger lifts.
    hold(d->getCandle(1), d->getChair(4));
    // The held item is drawn 50 above the finger, so a finger at y - 50 is exactly where hold()
    // left it: the release adds no further movement.
    h.up(world(d->getChair(4)).x, world(d->getChair(4)).y - 50);
    EXPECT_EQ(d->getHeldItem(), DinnerView::kNothing);
    EXPECT_TRUE(d->isScheduled("ShowHint"));
    h.advance(0.6);
    EXPECT_EQ(d->getCandle(1)->getPosition(), bw::Vec2(180, 668));
    // The drawing order must be back to its shelf value along with the position, or the candle
    // would stay layered as it was in the hand.
    EXPECT_EQ(d->getCandle(1)->getLocalZOrder(), 7);

    put(d->getCandle(1), d->getCandlePlace(2));  // either place takes either candle
    EXPECT_EQ(sounds("Candle Put.mp3"), 1u);
    h.advance(0.25);  // the hop on the spot
    EXPECT_EQ(d->getCandle(1)->getPosition(), d->getCandlePlace(2)->getPosition());
    EXPECT_EQ(d->getCandle(1)->getOpacity(), kItemUsed);
    EXPECT_FALSE(d->isScheduled("ShowHint")) << "no hint after candle 1";
    waitReady(d->getCandle(2));
    hold(d->getCandle(2), d->getCandlePlace(2));  // taken: stays in the hand
    EXPECT_EQ(d->getHeldItem(), DinnerView::kCandle2);
    const bw::Vec2 over = world(d->getCandlePlace(2));
    h.up(over.x, over.y - 50);
    // The two candles differ here: missing candle 1 schedules the hint again, missing candle 2
    // does not.
    EXPECT_FALSE(d->isScheduled("ShowHint")) << "a missed candle 2 brings no hint";
    h.advance(0.6);
    EXPECT_EQ(d->getCandle(2)->getPosition(), bw::Vec2(180, 668));

    put(d->getCandle(2), d->getCandlePlace(1));
    EXPECT_EQ(sounds("Lovely.mp3"), 1u);
    const double t0 = now();
    advanceTo(t0, 0.85);
    EXPECT_EQ(d->getBowl(1)->getPosition(), bw::Vec2(180, 605));
    EXPECT_NEAR(soundAt("Noodles.mp3", t0) - t0, 0.8, kSlack);
}

TEST_F(DinnerTest, EachBowlLandsOnItsOwnPlaceWhicheverItMet) {
    enter();
    chairs();
    cloth();
    candles();
    // Bowl 1 is dropped on place 2 on purpose. Meeting either place counts as placed, but the
    // landing spot comes from the bowl's own number, so it must end on place 1.
    put(d->getBowl(1), d->getBowlPlace(2));
    const double t0 = now();
    h.advance(0.25);
    EXPECT_EQ(d->getBowl(1)->getPosition(), d->getBowlPlace(1)->getPosition());
    EXPECT_EQ(d->getBowl(1)->getChildrenCount(), 1u) << "its shadow";
    // The next hint, 1.5 s later, points at bowl place 2 (plain layer units), stroke after stroke.
    for (double at : {1.55, 1.55 + 1.4}) {
        advanceTo(t0, at);
        EXPECT_EQ(d->getHintHand()->getPosition(), bw::Vec2(223, 593)) << at;
        advanceTo(t0, at + 1.1);
        EXPECT_EQ(d->getHintHand()->getPosition(), bw::Vec2(526, 180)) << at;
    }
    put(d->getBowl(2), d->getBowlPlace(1));
    h.advance(0.25);
    EXPECT_EQ(d->getBowl(2)->getPosition(), d->getBowlPlace(2)->getPosition());
    EXPECT_EQ(sounds("Food Bowl Put.mp3"), 2u);
    EXPECT_EQ(sounds("Arrange the plates Properly.mp3"), 1u);
    h.advance(0.6);
    EXPECT_EQ(d->getPlatePanel()->getPosition(), bw::Vec2(85, 382));
    for (int j = 1; j <= 4; ++j) EXPECT_TRUE(d->getPlatePlace(j)->isVisible()) << j;
}

// ---- plates -------------------------------------------------------------------------------------

TEST_F(DinnerTest, FourPlatesEachKeepsItsOwnPictureAndTheSpoonsComeAfterTheFourthBoard) {
    enter();
    chairs();
    cloth();
    candles();
    bowls();
    // The designs used are 1, 2 and 1 again, on places 1 to 3. Plates 1 and 3 sharing a design is
    // what makes the later colour check meaningful.
    for (int n = 1; n <= 3; ++n) plate(n == 3 ? 1 : n, n, n);  // a design may be used again
    EXPECT_EQ(DishCounter, 4);

    // The fourth drop: a board, input back after 1.0 s (not the later 0.5 s), no spoons yet.
    put(d->getPlateThumb(4), d->getPlatePlace(4));
    // The chosen design number stays set from the drop until the board hands back, when it returns
    // to 0.
    EXPECT_EQ(SelectedPlate, 4);
    const double t0 = now();
    advanceTo(t0, 0.9);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 1.1);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLocalZOrder(), POPUP_Z);
    advanceTo(t0, 1.6);
    EXPECT_NEAR(soundAt("pop up Window open.mp3", t0) - t0, 1.5, kSlack);
    // The board takes everything: the dinner ignores taps and the back key.
    tapNode(d->getDog());
    h.key(6);
    h.advance(0.5);
    EXPECT_EQ(sounds("tap.mp3"), 0u);
    EXPECT_EQ(runningName(h), "DinnerView");
    // The fourth drop alone does not start the spoons, even though the plate panel has already
    // left. The step waits for the board's hand-back.
    EXPECT_EQ(sounds("Arrange the fock and knife properly.mp3"), 0u);
    EXPECT_EQ(d->getPlatePanel()->getPosition(), bw::Vec2(-185, 382));

    board()->close(kPlateColours[3]);
    EXPECT_EQ(SelectedPlate, 0);
    // The fourth hand-back does not count on to 5: the counter starts again at 1 for the spoon
    // step.
    EXPECT_EQ(DishCounter, 1);
    EXPECT_EQ(sounds("Arrange the fock and knife properly.mp3"), 1u);
    h.advance(0.6);
    EXPECT_EQ(board(), nullptr);
    for (int n = 1; n <= 4; ++n) {
        // The first pixel, four bytes in RGBA order, is enough to identify a plate. Plates 1 and 3
        // came from the same design, so different colours here prove that a later board does not
        // overwrite an earlier plate's picture.
        const std::vector<uint8_t>& px = d->getPlate(n)->getTexture()->getUploadedData();
        ASSERT_GE(px.size(), 4u);
        const bw::Color4B& c = kPlateColours[n - 1];
        EXPECT_EQ(bw::Color4B(px[0], px[1], px[2], px[3]), c) << "plate " << n;
        EXPECT_EQ(d->getPlate(n)->getPosition(), d->getPlatePlace(n)->getPosition()) << n;
        EXPECT_FLOAT_EQ(d->getPlate(n)->getScale(), n <= 2 ? 0.28f : 0.32f) << n;
        EXPECT_EQ(d->getPlate(n)->getLocalZOrder(), n == 3 ? 5 : 6) << n;
    }
    // The first three hand-backs log "move 2" with the new count, 2 to 4. The fourth logs "move 1"
    // with the count still at 4, and "Bgin" then shows it reset to 1.
    for (const char* line : {"move 2 DishCounter===2", "move 2 DishCounter===3", "move 2 DishCounter===4",
                             "move 1 DishCounter===4", "Bgin DishCounter===1"})
        EXPECT_EQ(logs(line), 1u) << line;
    EXPECT_EQ(h.trace().count("log", {{"text", "move 2 DishCounter===1"}}), 0u);
    h.advance(1.5);
    EXPECT_EQ(d->getSpoonPanel()->getPosition(), bw::Vec2(85, 382));
    EXPECT_TRUE(d->getSpoonPlace(3)->isVisible());
    // The spoon hint waits 2.5 s before its first stroke.
    EXPECT_EQ(d->getHintHand()->getPosition(), ChoreKit::parkingSpot());
}

// ---- spoons, glasses, juice ---------------------------------------------------------------------

TEST_F(DinnerTest, SpoonsMirroredOnPlacesOneAndThreeGlassesCarryTheirDesign) {
    enter();
    toPlates();
    plates();
    spoons();
    for (int j = 1; j <= 4; ++j) {
        // The spoons must be mirrored as their places are: the opening test finds place 1 flipped
        // and place 2 not.
        EXPECT_EQ(d->getSpoon(j)->isFlippedX(), j == 1 || j == 3) << j;
        EXPECT_FLOAT_EQ(d->getSpoonThumb(j)->getScale(), 0.7f) << j;
    }
    EXPECT_EQ(d->getGlassPanel()->getPosition(), bw::Vec2(85, 382));
    EXPECT_EQ(sounds("Everyone needs a Glass.mp3"), 1u);
    EXPECT_EQ(DishCounter, 1);
    h.advance(0.5);
    EXPECT_EQ(sounds("Arrange the Glasses.mp3"), 1u);
    glasses();
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(d->getGlass(j)->getTag(), j);
        EXPECT_EQ(d->getGlass(j)->getLocalZOrder(), j >= 3 ? 6 : 5) << j;
    }
    EXPECT_EQ(sounds("Serve the Juice.mp3"), 1u);
    EXPECT_EQ(d->getJuicePanel()->getPosition(), bw::Vec2(85, 382));
}

TEST_F(DinnerTest, JuicePoursWithItsStreamAndFillAndAFilledGlassRefuses) {
    enter();
    toJuice();
    waitReady(d->getJuicePanel());
    put(d->getJuiceThumb(2), d->getGlass(1));
    const double t0 = now();
    EXPECT_EQ(h.trace().count("particle", {{"file", "juice_2.plist"}, {"what", "create"}}), 1u);
    bw::ProgressTimer* fill = nullptr;
    // The glass offers no accessor for its juice, so the fill is found by type among the glass's
    // children.
    for (bw::Node* n : d->getGlass(1)->getChildren())
        if (auto* p = dynamic_cast<bw::ProgressTimer*>(n)) fill = p;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getType(), bw::ProgressTimer::Type::BAR);
    // A midpoint at the bottom centre anchors the bar at its lower edge, so the juice rises from
    // the bottom of the glass.
    EXPECT_EQ(fill->getMidpoint(), bw::Vec2(0.5f, 0));
    // A negative order draws the juice before its parent, so the glass is painted over it.
    EXPECT_EQ(fill->getLocalZOrder(), -1);
    EXPECT_TRUE(endsWith(fill->getSprite()->getFileName(), "dinner_view_Juice_2_1.png"));
    advanceTo(t0, 0.15);
    // The bottle is tilted before anything flows: the stream and its sound start at 0.5 s, so the
    // fill must still be empty at 0.15 s.
    EXPECT_EQ(fill->getPercentage(), 0);
    EXPECT_FLOAT_EQ(d->getJuiceBottle()->getRotation(), 45);
    advanceTo(t0, 1.8);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 100);
    EXPECT_NEAR(timeOf("particle", {{"file", "juice_2.plist"}, {"what", "reset"}}, t0) - t0, 0.5, kSlack);
    EXPECT_NEAR(soundAt("Liquid pour in glass.mp3", t0) - t0, 0.5, kSlack);
    EXPECT_EQ(d->getGlass(1)->getOpacity(), kItemUsed);
    advanceTo(t0, 2.45);
    // The thumb is hidden by scale while its bottle pours, and returns between 2.45 and 2.55 s.
    // Input opens later, at about 3.0 s, so the bottle is back before it can be taken again.
    EXPECT_EQ(d->getJuiceThumb(2)->getScale(), 0);
    advanceTo(t0, 2.55);
    EXPECT_FLOAT_EQ(d->getJuiceThumb(2)->getScale(), 1.0f);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 3.05);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(DishCounter, 2);

    waitReady(d->getJuiceThumb(3));
    hold(d->getJuiceThumb(3), d->getGlass(1));  // filled: the bottle stays in the hand
    EXPECT_EQ(d->getHeldItem(), DinnerView::kJuice);
    const bw::Vec2 over = world(d->getGlass(1));
    h.up(over.x, over.y - 50);
    EXPECT_FALSE(d->isScheduled("ShowHint")) << "a missed bottle brings no hint";
    h.advance(0.6);
    EXPECT_FLOAT_EQ(d->getJuiceThumb(3)->getScale(), 1.0f);
    EXPECT_EQ(DishCounter, 2);
}

TEST_F(DinnerTest, TheFourthPourEndsInThePopupAndTheLevelScreenMarksTheDinnerDone) {
    // Started at 6.1 s, a 2.0 s sound would last until 8.1 s, so the stop at 7.22 s below is a
    // cut.
    writeWav("good work.mp3", 2.0);
    enter();
    toJuice();
    threePours();
    put(d->getJuiceThumb(4), d->getGlass(4));
    const double t0 = now();
    EXPECT_EQ(sounds("You did a great job, lain the table,Well Done.mp3"), 1u);
    advanceTo(t0, 0.15);
    EXPECT_EQ(RecentlyOpenPhase, 1);
    EXPECT_EQ(d->getSettingPanel()->getPosition(), ChoreKit::parkingSpot());
    EXPECT_FALSE(d->getSettingPanel()->isVisible());
    EXPECT_EQ(d->getPopup().backdrop->getLocalZOrder(), 20);
    // The popup's 13 s lock leaves the pour's pending 3.0 s deadline standing.
    advanceTo(t0, 2.95);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 3.05);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(t0, 3.6);
    EXPECT_EQ(d->getJuicePanel()->getPosition(), bw::Vec2(-185, 382));
    advanceTo(t0, 10.0);
    EXPECT_NEAR(soundAt("good work.mp3", t0) - t0, 6.1, kSlack);
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "good work.mp3"}}, t0) - t0, 7.22, kSlack);
    advanceTo(t0, 11.2);
    EXPECT_NEAR(timeOf("scene", {{"name", "TransitionRoundFade"}}, t0) - t0, 11.1, kSlack);
    advanceTo(t0, 12.3);
    EXPECT_EQ(runningName(h), "LevelScreen");
    EXPECT_EQ(CompletePhase[0], 1);
}

// ---- the dog ------------------------------------------------------------------------------------

TEST_F(DinnerTest, DogTapReactsOnceThenCoolsDownAndTheClothVoiceWaitsForIt) {
    enter();
    bw::SkeletonAnimation* dog = d->getDog();
    tapNode(dog);
    h.advance(0.15);
    EXPECT_EQ(sounds("tap.mp3"), 1u);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Dog.json"}, {"name", "Tap"}}), 1u);
    EXPECT_EQ(dog->getState().findSlot("belt_1")->color.a, 0) << "hidden again after the setup pose";
    EXPECT_EQ(dog->getState().findSlot("body")->color.a, 1);
    EXPECT_TRUE(d->isScheduled("IdleAnimationCall"));
    EXPECT_FALSE(d->isScheduled("IdleAnimation"));
    // With the 0.15 s above, the next tap falls about 2.15 s after the first and is refused. The
    // third falls at about 3.35 s and is answered, which also shows that a refused tap does not
    // start the cool-down again.
    h.advance(2.0);
    tapNode(dog);  // within the 3 s cool-down
    h.advance(0.2);
    EXPECT_EQ(sounds("tap.mp3"), 1u);
    h.advance(1.0);
    tapNode(dog);
    h.advance(0.2);
    EXPECT_EQ(sounds("tap.mp3"), 2u);

    // A dog tap holds back the cloth voice too; a cloth pick-up holds back the dog for 2 s.
    chairs();
    // The cool-down sits on the background node and is shared by the dog and the cloth voice. If
    // the chairs took so long that it had run out, the silence expected next would prove nothing,
    // so the test stops here.
    ASSERT_TRUE(ChoreKit::isCooling(d->getBackground()));
    hold(d->getClothThumb(), d->getChair(4));
    h.up(world(d->getChair(4)).x, world(d->getChair(4)).y - 50);
    EXPECT_EQ(sounds("Spread a Table Mate.mp3"), 0u);
    h.advance(2.0);
    hold(d->getClothThumb(), d->getChair(4));
    EXPECT_EQ(sounds("Spread a Table Mate.mp3"), 1u);
    h.up(world(d->getChair(4)).x, world(d->getChair(4)).y - 50);
    // Long enough for the dropped cloth to go home, yet well inside the 2 s cool-down begun by the
    // pick-up, so the dog must stay silent and the count stay at 2.
    h.advance(0.6);
    tapNode(dog);
    h.advance(0.2);
    EXPECT_EQ(sounds("tap.mp3"), 2u);
}

TEST_F(DinnerTest, DogIdlesFromItsTableOfNineTheSilentOneHalfAsOften) {
    // Started without touches, so nothing interrupts the idle cycle and the counts depend on the
    // draw alone.
    run();
    h.advance(600);
    std::map<std::string, size_t> drawn;
    for (const char* a : {"Sleepy1", "Sleepy2", "Lookaround", "Tounge", "Idle_EB"})
        drawn[a] = h.trace().count("skeleton", {{"file", "Dog.json"}, {"what", "set"}, {"name", a}});
    size_t all = 0;
    for (auto& [name, n] : drawn) all += n;
    // Each cycle: the drawn 0.5 s, "Idle" 1.0 s, a pause of 1.5 s.
    EXPECT_NEAR(static_cast<double>(all), 600 / 3.0, 3);
    for (const char* a : {"Sleepy1", "Sleepy2", "Lookaround", "Tounge"}) {
        EXPECT_GT(drawn[a], drawn["Idle_EB"]) << a;
        // Four animations fill two of the nine entries each and Idle_EB fills one. Of about 200
        // draws that makes roughly 44 for each of the four and 22 for Idle_EB. The tolerances
        // allow for chance, about 30 to 58 and 12 to 32.
        EXPECT_NEAR(static_cast<double>(drawn[a]) / static_cast<double>(all), 2.0 / 9, 0.07) << a;
    }
    EXPECT_NEAR(static_cast<double>(drawn["Idle_EB"]) / static_cast<double>(all), 1.0 / 9, 0.05);
    const size_t voices =
        sounds("sleepy1.mp3") + sounds("sleepy2.mp3") + sounds("tongue.mp3") + sounds("dog look around.mp3");
    EXPECT_EQ(voices, all - drawn["Idle_EB"]) << "Idle_EB is the only silent one";
}

}  // namespace
}  // namespace dinner_test
