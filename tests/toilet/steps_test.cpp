// The toilet played step by step as a child would, with what a person sees and hears at each step,
// and the edge cases of each step: drops that need a move, the tissue popup's closes, rub counts,
// the germ popup's kills, closes and reopenings, the plunger, the freshener panel, the mop, the
// lid's gate, and the end.
#include <cmath>

#include "app/HintAnimation.h"
#include "app/SceneProtocol.h"
#include "screens/SettingPanel.h"
#include "toilet_fixture.h"

namespace toilet_test {
namespace {

// Plays nine steps back to back and checks the tallies they leave. Colour 2 and scent 3 are the
// choices playUpTo makes; the other numbers are the full count of each step.
TEST_F(ToiletTest, TheWholeChoreEndsWithThePopupAndTheLevelScreen) {
    enter();
    playUpTo(9);
    EXPECT_EQ(t->getRollColour(), 2);
    EXPECT_EQ(t->getToiletDirt()->getOpacity(), 0);
    EXPECT_EQ(t->getGermsKilled(), 5);
    EXPECT_EQ(t->getSpotsCleaned(), 5);
    EXPECT_EQ(t->getPlungerPresses(), 3);
    EXPECT_EQ(t->getScent(), 3);
    EXPECT_EQ(t->getDustsCleaned(), 3);
    EXPECT_FALSE(h.inputEnabled()) << "the last drop locks input";
    // The popup comes 1.0 s after the last drop, so this wait lands just past it.
    h.advance(1.05);
    EXPECT_EQ(RecentlyOpenPhase, 6);
    h.key();
    h.advance(12.1);
    EXPECT_EQ(runningName(), "LevelScreen");
    // A count of exactly one catches both a step that stayed silent and a step that spoke twice.
    for (const char* voice :
         {"Trash the toilet paper.mp3", "Select your favorite color.mp3", "Let's give it a Good rub.mp3",
          "Let's kill those Jerms.mp3", "Let's Rub Some more.mp3", "Ohh Well Done.mp3",
          "Let's put the toilet Freshner.mp3", "Mop That Floor.mp3", "Nice,The Floor look so good.mp3",
          "Transfer the trash in  to the Bin.mp3", "Put a new Trash Bag.mp3",
          "The Toilet look so clean,U did a Great Job.mp3", "good work.mp3"})
        EXPECT_EQ(sounds(voice), 1u) << voice;
    EXPECT_EQ(sounds("Plunger Stick.mp3"), 3u);
}

// Splits the drop into its parts: a down and an up over the bin without a move send the roll home,
// while a move over the bin drops it before the finger lifts. The rest checks that the growing
// popup takes no touches and lets none through to the roll.
TEST_F(ToiletTest, TheRollDropNeedsAMoveAndThePopupIgnoresTouchesUntilItGrows) {
    enter();
    h.advance(0.2);
    // Down and up over the bin without a move: the roll goes home.
    const bw::Vec2 home = t->getOldRoll()->getPosition();
    const bw::Vec2 bin = world(t->getSmallBin(2));
    const bw::Vec2 roll = world(t->getOldRoll());
    h.down(roll.x, roll.y);
    h.frames(1);
    h.up(bin.x, bin.y - 60);
    h.advance(0.6);
    // The roll reads 255 when it went home and 254 once dropped, so the opacity tells the two
    // outcomes apart.
    EXPECT_EQ(t->getOldRoll()->getOpacity(), 255);
    EXPECT_EQ(t->getOldRoll()->getPosition(), home);
    EXPECT_EQ(t->getTissueOpen(), 0);

    // With lift false, the next three checks see the effect of the move alone, the finger still
    // down.
    dragTo(t->getOldRoll(), t->getSmallBin(2)->getPosition() - bw::Vec2(0, 60), false);
    EXPECT_EQ(t->getOldRoll()->getOpacity(), 254);
    EXPECT_EQ(t->getTissueOpen(), 1);
    EXPECT_TRUE(h.inputEnabled()) << "no lock";
    h.up(bin.x, bin.y - 60);
    h.advance(0.5);
    tap(t->getColourPanel(1));
    EXPECT_EQ(t->getRollColour(), 0) << "the panels are still at scale 0";
    tap(t->getOldRoll());
    EXPECT_EQ(sounds("Tap Button.mp3"), 2u) << "the two grabs, and nothing under the popup";
    h.advance(1.0);
    // About 1.5 s have passed since the drop, the same wait dropRoll() makes before the popup is
    // touched.
    EXPECT_NEAR(t->getTissueLayer()->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(sounds("pop up Window open.mp3"), 1u);
}

struct CloseCase;
void PrintTo(const CloseCase& c, std::ostream* os);

// One way of closing the tissue popup, with the state it must leave behind.
struct CloseCase {
    const char* name;
    int colour;    // chosen before the close (0: none)
    bool byKey;    // the back key instead of a button
    double after;  // seconds after the drop at which the close comes
    // True where the new roll and its sheet end in (202, 91, 83), as they do after a close without
    // a colour; false where they take the tint of panel 3, the one colour these cases choose.
    bool newRollColour1;
    // One for either button, none for the back key.
    size_t clicks;  // "Other button.mp3"
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CloseCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class TissueCloseTest : public ToiletTest, public ::testing::WithParamInterface<CloseCase> {};

// Drops the roll, perhaps picks a colour, closes by button or key, then waits long enough for a
// leftover opening action to show itself. Each case must end in the same place: popup shut, chore
// still running, brush on its rack.
TEST_P(TissueCloseTest, EveryCloseLeavesThePopupClosedAndBringsTheBrush) {
    const CloseCase& c = GetParam();
    enter();
    h.advance(0.5);
    dragTo(t->getOldRoll(), t->getSmallBin(2)->getPosition() - bw::Vec2(0, 60));
    h.advance(c.after);
    // The choice falls at c.after and the close 0.6 s later, so a case with 1.5 and a colour
    // closes about 2.1 s after the drop.
    if (c.colour > 0) {
        tap(t->getColourPanel(c.colour));
        h.advance(0.6);
        EXPECT_TRUE(t->getStandRoll()->isVisible());
    }
    // The close button is withdrawn once a colour is chosen, so a close by button has to use done
    // with a colour and close without one.
    if (c.byKey)
        h.key();
    else
        tap(c.colour > 0 ? t->getTissueDone() : t->getTissueClose());
    EXPECT_EQ(t->getTissueOpen(), 0);
    // The open flag drops at once but the layer shrinks over time. Three seconds also outlast the
    // opening that the 0.5 s case interrupts, which would otherwise bring the popup back.
    h.advance(3.0);
    EXPECT_EQ(t->getTissueLayer()->getScale(), 0) << "closed for good";
    EXPECT_EQ(sounds("Other button.mp3"), c.clicks);
    EXPECT_EQ(runningName(), "Phase6_ToiletView");
    EXPECT_TRUE(t->getNewRoll()->isVisible());
    const bw::Color3B expect = c.newRollColour1 ? bw::Color3B(202, 91, 83) : bw::Color3B(111, 84, 198);
    EXPECT_EQ(t->getNewRoll()->getColor(), expect);
    EXPECT_EQ(t->getPaperSheet()->getColor(), expect);
    // The roll on the stand appears only through a choice, while the new roll appears after every
    // close.
    EXPECT_EQ(t->getStandRoll()->isVisible(), c.colour > 0);
    EXPECT_NEAR(world(t->getBrush()).x, screen(bw::Vec2(994, 257)).x, 1.0f) << "the brush is on its rack";
    // Only BackKeyWhileOpening gets here: its close must also cancel the sound and the voice still
    // due from the opening.
    if (c.after < 1.0) {
        EXPECT_EQ(sounds("pop up Window open.mp3"), 0u) << "the opening was stopped";
        EXPECT_EQ(sounds("Select your favorite color.mp3"), 0u);
    }
}

// Covers both buttons and the back key after the popup has grown (1.5 s), and the key while it is
// still opening (0.5 s).
INSTANTIATE_TEST_SUITE_P(Closes, TissueCloseTest,
                         ::testing::Values(CloseCase{"DoneAfterAColour", 3, false, 1.5, false, 1},
                                           CloseCase{"CloseWithoutAColour", 0, false, 1.5, true, 1},
                                           CloseCase{"BackKeyAfterAColour", 3, true, 1.5, false, 0},
                                           CloseCase{"BackKeyWithoutAColour", 0, true, 1.5, true, 0},
                                           CloseCase{"BackKeyWhileOpening", 0, true, 0.5, true, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             // gtest builds the test names from these, so a new case needs a
                             // unique name of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Chooses panel 3 and then panel 5 about 0.6 s apart: the second tint must replace the first on
// both rolls, but its praise falls inside the 2.5 s hold of the first and is dropped.
TEST_F(ToiletTest, TwoColoursTheLastWinsAndThePraiseIsThrottled) {
    enter();
    dropRoll();
    tap(t->getColourPanel(3));
    h.advance(0.6);
    tap(t->getColourPanel(5));
    h.advance(0.6);
    const bw::Color3B c5(219, 193, 101);
    EXPECT_EQ(t->getStandRoll()->getColor(), c5);
    EXPECT_EQ(t->getNewRoll()->getColor(), c5);
    EXPECT_EQ(t->getTissueClose()->getScale(), 0) << "withdrawn after the first choice";
    // Any of the four voices may be the one played, so the test sums them instead of expecting a
    // particular file.
    size_t praises = 0;
    for (const char* v : {"Good Choice.mp3", "Good Color.mp3", "Nice One.mp3", "Great.mp3"})
        praises += sounds(v);
    EXPECT_EQ(praises, 1u) << "the second choice came within 2.5 s";
}

// The sheet is a gate: until it has finished and hidden itself, a tap on the roll is ignored
// without a sound.
TEST_F(ToiletTest, TheNewRollUnrollsOnlyWhenItsSheetIsBack) {
    enter();
    playUpTo(2);
    h.advance(1.0);
    tap(t->getNewRoll());
    // Taken after the first tap, so an ignored tap leaves the count equal and an accepted one adds
    // one.
    const size_t taps = sounds("Tap Button.mp3");
    h.advance(0.5);
    tap(t->getNewRoll());
    EXPECT_EQ(sounds("Tap Button.mp3"), taps) << "the sheet is on its way";
    h.advance(1.0);
    EXPECT_FALSE(t->getPaperSheet()->isVisible());
    tap(t->getNewRoll());
    EXPECT_EQ(sounds("Tap Button.mp3"), taps + 1);
}

// Checks the last rub on both sides of the limit. Each move over the dirt takes 2 from its opacity
// and gives 2 to the brush's dirt; the 123rd finishes the step, clears the dirt to 0 and opens the
// germ popup.
TEST_F(ToiletTest, TheBrushNeeds123RubsAndItsSoundWaitsForThePraiseLatch) {
    enter();
    playUpTo(2);
    waitOnScreen(t->getBrush());
    h.advance(2.6);            // the colour's praise has let go of the latch
    t->random_appreciation();  // a praise voice holds it again for 2.5 s
    dragTo(t->getBrush(), bw::Vec2(747, 480), false, bw::Vec2(-20, -10));
    // At 60 frames a second these moves take about 2 s, less than the 2.5 s the praise holds the
    // latch, so the brush sound must stay unheard throughout.
    rub(bw::Vec2(747, 480), 121);  // 122 with the first move, 2 s of frames
    // 255 - 2 x 122 = 11, and the brush has gained 2 x 122 = 244.
    EXPECT_EQ(t->getToiletDirt()->getOpacity(), 11);
    EXPECT_EQ(t->getBrushDirt()->getOpacity(), 244);
    EXPECT_EQ(logs("aaaaaaaaaaaa=255"), 1u);
    EXPECT_EQ(sounds("Cleaning brush.mp3"), 0u) << "held back by the praise";
    // A release keeps the dirt's opacity; the next grab goes on from there.
    const bw::Vec2 p = screen(bw::Vec2(747, 480));
    h.up(p.x, p.y);
    h.advance(1.0);
    EXPECT_EQ(t->getToiletDirt()->getOpacity(), 11);
    EXPECT_EQ(t->getGermsOpen(), 0);
    // The single move of this drag is rub 123. By subtraction 9 would be left, but the finish sets
    // 0.
    dragTo(t->getBrush(), bw::Vec2(747, 480), false, bw::Vec2(-20, -10));
    EXPECT_EQ(t->getToiletDirt()->getOpacity(), 0);
    EXPECT_EQ(t->getGermsOpen(), 1);
    EXPECT_EQ(t->getGermsArmed(), 1);
    // About 2 s of rubbing and the 1 s after the release have outlasted the 2.5 s hold, so this
    // one rub both starts the sound and, by finishing, stops it.
    EXPECT_EQ(sounds("Cleaning brush.mp3"), 1u) << "the latch has cleared";
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "Cleaning brush.mp3"}}), 1u) << "cut at the finish";
    // The last drag was not lifted, so the finger is still down and these moves would reach a
    // brush still held.
    rub(bw::Vec2(600, 400), 3);
    EXPECT_NE(t->getBrush()->getPosition(), bw::Vec2(600, 400)) << "the finished brush no longer follows";
}

// Kills three germs, closes, and reopens from a toilet germ. The close throws the kills away, so
// five new ones are needed; the fifth closes the popup for good by shrinking the toilet germs that
// could reopen it.
TEST_F(ToiletTest, GermsDieOnceCloseReopenAndNeedFiveNewKills) {
    enter();
    playUpTo(3);
    bw::SkeletonAnimation* g1 = t->getPopupGerm(1);
    // The first opening leaves this germ at 0.9; after the reopening below it stands at full size.
    EXPECT_NEAR(g1->getScaleX(), 0.9f, 1e-4);
    EXPECT_EQ(t->getPurpleWater()->getNumberOfRunningActions(), 0u) << "still at the first opening";
    tap(g1, bw::Vec2(0, 20));
    // The same touch again on the germ just killed: the count must not move.
    tap(g1, bw::Vec2(0, 20));
    EXPECT_EQ(t->getGermsKilled(), 1) << "a dead germ is never hit";
    EXPECT_EQ(t->getRedWater()->getScale(), 0);
    // Germs 2 and 3 are flipped, so their bodies hang below their positions and the touch needs a
    // negative offset.
    tap(t->getPopupGerm(2), bw::Vec2(0, -20));
    tap(t->getPopupGerm(3), bw::Vec2(0, -20));
    EXPECT_EQ(t->getGermsKilled(), 3);
    tap(t->getGermsClose());
    EXPECT_EQ(t->getGermsKilled(), 0);
    EXPECT_EQ(t->getGermsOpen(), 0);
    h.advance(1.5);
    EXPECT_EQ(t->getGermsLayer()->getScale(), 0);
    tap(t->getToiletGerm(1), bw::Vec2(0, 10));
    EXPECT_EQ(t->getGermsOpen(), 1);
    h.advance(1.0);
    EXPECT_NEAR(t->getGermsLayer()->getScale(), 1.0f, 1e-4);
    // The magnitude is compared because a germ may be mirrored, which makes its scaleX negative.
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(std::fabs(t->getPopupGerm(i)->getScaleX()), 1.0f, 1e-4) << i;
    EXPECT_EQ(t->getPopupGerm(2)->getScaleY(), -1);
    EXPECT_GT(t->getPurpleWater()->getNumberOfRunningActions(), 0u) << "all three waters pulse";
    killFiveGerms();
    EXPECT_EQ(t->getGermsKilled(), 5);
    EXPECT_EQ(t->getGermsOpen(), 0);
    EXPECT_EQ(t->getToiletGerm(1)->getScaleX(), 0);
    EXPECT_EQ(t->getToiletRedWater()->getScale(), 0);
    h.advance(1.5);
    EXPECT_EQ(t->getGermsLayer()->getScale(), 0);
    tap(t->getToiletGerm(1), bw::Vec2(0, 10));
    EXPECT_EQ(t->getGermsOpen(), 0) << "the gone germs cannot reopen it";
    EXPECT_EQ(sounds("Let's Rub Some more.mp3"), 1u);
}

// The fifth kill is not the only way out: here the popup is closed between the moment it is marked
// open and the moment it shows. Its delayed growth and voice must both be cancelled.
TEST_F(ToiletTest, TheBackKeyWhileTheGermPopupOpensKeepsItClosedAndSilent) {
    enter();
    playUpTo(2);
    waitOnScreen(t->getBrush());
    dragTo(t->getBrush(), bw::Vec2(747, 480), false, bw::Vec2(-20, -10));
    // With the drag's own move this makes exactly 123 rubs, the number that finishes the brush.
    rub(bw::Vec2(747, 480), 122);
    ASSERT_EQ(t->getGermsOpen(), 1);
    const bw::Vec2 p = screen(bw::Vec2(747, 480));
    h.up(p.x, p.y);
    h.advance(0.6);  // input is back; the popup has not shown yet
    h.key();
    EXPECT_EQ(t->getGermsOpen(), 0);
    h.advance(3.0);
    EXPECT_EQ(t->getGermsLayer()->getScale(), 0);
    EXPECT_EQ(sounds("Let's kill those Jerms.mp3"), 0u);
    EXPECT_EQ(runningName(), "Phase6_ToiletView");
    // The hand may be waiting between showings at this instant, so a running action counts as well
    // as a visible hand.
    EXPECT_TRUE(t->getHintHand(1)->isVisible() || t->getHintHand(1)->getNumberOfRunningActions() > 0)
        << "the toilet germs' hint bobs";
}

// Each idle must have one successor waiting: none would let the germ freeze at the end, and more
// would mean the queue grows. The fixture's idles last 0.5 s at most, so 2 s covers several
// refills.
TEST_F(ToiletTest, EveryGermKeepsOneIdleQueued) {
    enter();
    h.advance(2.0);
    for (int i = 1; i <= 3; ++i) {
        bw::TrackEntry* e = t->getToiletGerm(i)->getCurrent(1);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->next, nullptr) << "toilet germ " << i;
        // EXPECT does not leave the test, so this guard keeps a failed check above from becoming a
        // null dereference.
        if (e->next) {
            EXPECT_EQ(e->next->next, nullptr) << "only one";
        }
    }
    for (int j = 1; j <= 5; ++j) {
        bw::TrackEntry* e = t->getPopupGerm(j)->getCurrent(1);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->next, nullptr) << "popup germ " << j;
    }
}

// Each rub takes 5 from the spot's opacity. After 48 rubs 255 - 5 x 48 = 15 remains and survives a
// release; rub 49 cleans it.
TEST_F(ToiletTest, ASpotRubbed48TimesStaysAndTheNextRubCleansIt) {
    enter();
    playUpTo(4);
    waitOnScreen(t->getSponge());
    const bw::Vec2 spot = t->getSpongeSpot(1)->getPosition();
    dragTo(t->getSponge(), spot, false);
    // The drag's move was already the first rub, which makes 48 in all.
    rub(spot, 47);
    EXPECT_EQ(t->getSpongeSpot(1)->getOpacity(), 15);
    const bw::Vec2 p = screen(spot);
    h.up(p.x, p.y);
    h.advance(0.6);
    EXPECT_EQ(t->getSpongeSpot(1)->getOpacity(), 15) << "kept after the release";
    EXPECT_EQ(t->getSpotsCleaned(), 0);
    // This move is rub 49: subtraction would leave 10, but the spot is set to 0 and counted.
    dragTo(t->getSponge(), spot, false);
    EXPECT_EQ(t->getSpongeSpot(1)->getOpacity(), 0);
    EXPECT_EQ(t->getSpotsCleaned(), 1);
    const size_t rubs = sounds("Sponge rub.mp3");
    rub(spot, 5);
    EXPECT_EQ(sounds("Sponge rub.mp3"), rubs) << "a clean spot is silent";
}

// The plunger fixes itself in place during the move, without waiting for the release. From then on
// touches press it instead of dragging it, and three presses change the water.
TEST_F(ToiletTest, ThePlungerSnapsInAMoveAndTheThirdPressSwapsTheWater) {
    enter();
    playUpTo(5);
    waitOnScreen(t->getPlunger());
    dragTo(t->getPlunger(), t->getDirtyWater()->getPosition() + bw::Vec2(0, 270), false, bw::Vec2(0, -15));
    EXPECT_EQ(t->getPlunger()->getTag(), 2);
    EXPECT_TRUE(h.inputEnabled()) << "silent and no lock";
    // Neither these moves nor the release far from the water may shift a plunger that already
    // stands.
    rub(bw::Vec2(700, 700), 2);
    h.up(500, 500);
    h.advance(0.5);
    EXPECT_EQ(t->getPlunger()->getPosition(), bw::Vec2(521, 675)) << "lifting the finger leaves it standing";
    for (int i = 1; i <= 3; ++i) {
        while (!h.inputEnabled()) h.frames(1);
        tap(t->getPlunger(), bw::Vec2(0, -25));
        EXPECT_EQ(t->getPlungerPresses(), i);
        // The pressed picture is checked two frames after the tap, while the press is still
        // playing.
        h.frames(2);
        EXPECT_NE(t->getPlunger()->getTexture()->getPath().find("ph6_freshner_plunger2.png"),
                  std::string::npos);
    }
    // A fourth tap must not count, since the third press has already started the swap.
    h.advance(0.5);
    tap(t->getPlunger(), bw::Vec2(0, -25));
    EXPECT_EQ(t->getPlungerPresses(), 3);
    h.advance(1.6);
    EXPECT_EQ(t->getDirtyWater()->getScale(), 0);
    EXPECT_NEAR(t->getCleanWater()->getScale(), 1.0f, 1e-4);
}

// The drop is judged by the finger's point, not by where the can is drawn. Pressing done before
// the panel has arrived must send it back to its parked place instead of letting the slide finish
// on screen.
TEST_F(ToiletTest, TheCanDropsByTheFingerAndADoneDuringTheSlideLeavesThePanelParked) {
    enter();
    playUpTo(6);
    waitOnScreen(t->getFreshenerCan());
    const bw::Vec2 parked = t->getFreshenerPanel()->getPosition();
    // The can's picture over the toilet with the finger outside the rectangle is no drop.
    dragTo(t->getFreshenerCan(), bw::Vec2(460, 430), true, bw::Vec2(-15, 20));
    h.advance(0.6);
    EXPECT_EQ(t->getFreshenerCan()->getOpacity(), 255);
    dragTo(t->getFreshenerCan(), bw::Vec2(394, 454), true, bw::Vec2(-15, 20));
    EXPECT_EQ(t->getFreshenerCan()->getOpacity(), 254);
    // The slide is over by the 1.1 s that freshen() waits, so 0.85 s catches the panel still
    // moving.
    h.advance(0.85);  // the panel is sliding in
    tap(t->getFreshenerDone());
    h.advance(2.0);
    EXPECT_NEAR(t->getFreshenerPanel()->getPositionX(), parked.x, 1e-2);
    EXPECT_EQ(t->getScent(), 0);
    EXPECT_EQ(h.trace().count("particle", {{"file", "freshener_1.plist"}}), 1u) << "only the first puff";
    // Done without a scent still moves the chore on to the mop.
    EXPECT_EQ(sounds("Mop That Floor.mp3"), 1u);
}

// Each choice sprays its own particle file and replaces the previous scent, so 2 followed by 6
// leaves two sprays but only 6 as the result.
TEST_F(ToiletTest, TwoScentsTwoSpraysAndTheCanShowsTheLast) {
    enter();
    playUpTo(6);
    waitOnScreen(t->getFreshenerCan());
    dragTo(t->getFreshenerCan(), bw::Vec2(394, 454), true, bw::Vec2(-15, 20));
    h.advance(1.1);
    tap(t->getScentThumb(2));
    h.advance(0.7);
    tap(t->getScentThumb(6));
    h.advance(0.7);
    EXPECT_EQ(t->getScent(), 6);
    EXPECT_EQ(h.trace().count("particle", {{"file", "freshener_2.plist"}}), 1u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "freshener_6.plist"}}), 1u);
    EXPECT_NE(t->getFreshenerCan()->getTexture()->getPath().find("ph6_freshner_thumb6.png"),
              std::string::npos);
}

// Each rub takes 3 from one patch. After 81 rubs 255 - 3 x 81 = 12 remains; rub 82 would leave 9
// and sets 0 instead.
TEST_F(ToiletTest, TheMopRubsOnePatchAtATimeAndEachNeeds82Rubs) {
    enter();
    playUpTo(7);
    waitOnScreen(t->getMop());
    // The rubbing part of the mop lies well away from its position, so the target is shifted from
    // the patch by this much to bring the two together.
    const bw::Vec2 offset(100, 270);
    const bw::Vec2 at = t->getFloorDust(1)->getPosition() + offset;
    dragTo(t->getMop(), at, false, bw::Vec2(-20, -15));
    EXPECT_TRUE(t->getDustArrow(2)->isVisible()) << "arrows bob while the mop is held";
    // 80 moves and the drag's own make 81 rubs, one short of clean.
    rub(at, 80);
    EXPECT_EQ(t->getFloorDust(1)->getOpacity(), 12);
    rub(at, 1);
    EXPECT_EQ(t->getFloorDust(1)->getOpacity(), 0);
    EXPECT_EQ(t->getDustsCleaned(), 1);
    EXPECT_EQ(t->getDustArrow(1)->getScale(), 0);
    EXPECT_EQ(t->getFloorDust(2)->getOpacity(), 255);
    const bw::Vec2 p = screen(at);
    h.up(p.x, p.y);
    h.advance(0.6);
    // After the release the working spot is parked far off screen, where it can touch no patch.
    EXPECT_EQ(t->getToolSpot()->getPosition(), bw::Vec2(100000, 100000));
}

// Checks both gates of the bins: the full bag cannot be grabbed before the big bin's lid is ready,
// and the new bag is accepted by the small bin only.
TEST_F(ToiletTest, TheFullBagWaitsForTheLidAndTheNewBagDropsOnlyOnTheSmallBin) {
    enter();
    playUpTo(8);
    h.advance(1.2 + 0.6);  // dust_action; the big bin is still rising
    tap(t->getFullBag());
    const bw::Vec2 bag = world(t->getFullBag());
    h.down(bag.x, bag.y);
    h.frames(1);
    // Moves over the big bin as a real drag would; a lid still at 0 shows that the bag was never
    // picked up.
    h.move(300, 187);
    EXPECT_EQ(t->getBigBinLid()->getRotation(), 0) << "no grab while the lid moves";
    h.up(300, 187);
    h.advance(1.0);
    dragTo(t->getFullBag(), bw::Vec2(253, 187));
    EXPECT_EQ(sounds("DustBag Put in Bag.mp3"), 1u);
    waitOnScreen(t->getNewBag());
    h.advance(0.6);
    // The spot that took the full bag must refuse the new one, so the drop sound stays at one.
    dragTo(t->getNewBag(), bw::Vec2(253, 187));  // where the big bin was
    h.advance(0.6);
    EXPECT_EQ(sounds("DustBag Put in Bag.mp3"), 1u);
    dragTo(t->getNewBag(), bw::Vec2(902, 423));
    EXPECT_EQ(sounds("DustBag Put in Bag.mp3"), 2u);
    // Brackets the popup's 1.0 s delay: about 0.9 s after the drop the phase is not yet recorded,
    // about 1.1 s after it is.
    h.advance(0.9);
    EXPECT_EQ(runningName(), "Phase6_ToiletView");
    EXPECT_NE(RecentlyOpenPhase, 6);
    h.advance(0.2);
    EXPECT_EQ(RecentlyOpenPhase, 6) << "the popup 1.0 s after the drop";
}

// Two interruptions of a held brush: a second finger must leave the hold alone, and a cancel of
// the first must act like lifting it.
TEST_F(ToiletTest, ACancelledDragIsAReleaseAndASecondFingerIsIgnored) {
    enter();
    playUpTo(2);
    waitOnScreen(t->getBrush());
    dragTo(t->getBrush(), bw::Vec2(747, 480), false, bw::Vec2(-20, -10));
    EXPECT_TRUE(t->holding());
    // The last argument is the finger's id; 1 is a different finger from the one holding the
    // brush.
    h.down(100, 100, 1);
    h.move(200, 200, 1);
    h.up(200, 200, 1);
    h.frames(1);
    EXPECT_TRUE(t->holding()) << "the other finger changed nothing";
    h.cancel(500, 500);
    h.frames(1);
    EXPECT_FALSE(t->holding()) << "the cancel released the brush";
    // The brush travels back to its rack at x 994, as after an ordinary release.
    h.advance(1.0);
    EXPECT_NEAR(t->getBrush()->getPositionX(), 994, 1e-2);
}

TEST_F(ToiletTest, ACharacterOutsideTheFourCountsAsTheFirst) {
    // Must be set before enter(), which creates the view and with it the character.
    Rand_char = 9;
    enter();
    EXPECT_NE(t->getCharacter()->getFile().find("Boy_1"), std::string::npos);
}

}  // namespace
}  // namespace toilet_test
