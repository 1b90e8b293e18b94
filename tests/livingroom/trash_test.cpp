// The opening, the trash in each layout, the bag, the table and the hints of the first steps.
#include "app/SceneProtocol.h"
#include "livingroom_fixture.h"
#include "screens/SettingPanel.h"

namespace livingroom_test {
namespace {

// Walks the opening's timetable from t0, mostly by checking just before and just after a change.
// The steps depend on each other's clock, so a shifted start or duration in the room moves several
// of these numbers.
TEST_F(LivingroomTest, OpeningUntilTheRoomAnswersTouches) {
    enter();
    const double t0 = now();
    EXPECT_EQ(Runningview, 8);
    EXPECT_EQ(MainTag, 1);
    EXPECT_FLOAT_EQ(r->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(r->getRoomBackground()->getScaleX(), 1.3f);
    // 512 is the middle of the 1024 wide screen; the offset is 1.2 * 110 = 132, which gives 644.
    EXPECT_FLOAT_EQ(r->getBackBackground()->getPositionX(), 512 + 1.2f * 110);
    advanceTo(t0, 0.5);
    h.key(6);  // no listener yet
    advanceTo(t0, 1.1);
    EXPECT_EQ(h.scene(), r->getParent());
    EXPECT_NEAR(soundAt("Our Living room looks messy,let's clean it up for christmas.mp3") - t0, 1.0, kSlack);
    advanceTo(t0, 1.95);
    // At 1.95 s the cloth is still flat and at 2.42 s it has its full height, so it has to unfold
    // between the two.
    EXPECT_EQ(r->getSofaCloth()->getScaleY(), 0);
    advanceTo(t0, 2.42);
    EXPECT_NEAR(r->getCharacter()->getPositionX(), 757, 1e-3);
    EXPECT_NEAR(soundAt("Boy_1_Happy.mp3") - t0, 2.4, kSlack);
    EXPECT_FLOAT_EQ(r->getSofaCloth()->getScaleY(), 1);
    advanceTo(t0, 7.3);
    // Input must be enabled here, or the silence after the next tap would prove only the input
    // lock and not the missing listener.
    ASSERT_TRUE(h.inputEnabled());
    tapNode(r->getTrash(1));  // no touch listener before 7.5 s
    EXPECT_EQ(sounds("Tap Button.mp3"), 0u);
    advanceTo(t0, 8.05);
    EXPECT_NEAR(r->getCharacter()->getPositionX(), 1410, 1e-3);
    EXPECT_EQ(r->getBagFront()->getPosition(), bw::Vec2(144, 270));
    advanceTo(t0, 9.6);
    EXPECT_NEAR(r->getHintButton()->getPositionX(), 40, 1e-3);
    tapNode(r->getTrash(1));
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    EXPECT_EQ(sounds("Trash the unwanted items.mp3"), 1u);
}

TEST_F(LivingroomTest, TheBackKeyLeavesForTheLevelScreenAndStopsTheSounds) {
    // Five seconds of sound keep the voice playing when the back key comes 0.6 s after the tap; a
    // shorter file could end by itself and leave nothing to stop.
    writeWav("Trash the unwanted items.mp3", 5.0);
    ready();
    tap(r->getTrashHome(1));  // the voice plays on
    h.advance(0.6);           // past the item's flight home
    h.key(6);
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "Trash the unwanted items.mp3"}}), 1u);
    h.advance(1.1);
    const auto scenes = h.trace().find("scene");
    // Two entries are needed before the index size() - 2 below, which would wrap around on an
    // unsigned size.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2]["name"].get<std::string>(), "TransitionRoundFade");
    EXPECT_EQ(scenes.back()["name"].get<std::string>(), "LevelScreen");
    EXPECT_EQ(CompletePhase[7], 0) << "nothing marks the room done";
}

// A seed, the layout it must lead to, and the homes of three items in that layout. The layouts
// share places: (647, 176) is item 8's home in layout 1 and item 6's in layout 3, so one item
// alone would not identify a layout as well.
struct LayoutCase {
    uint32_t seed;
    int layout;
    bw::Vec2 item6, item8, item2;
};

// Gives for example "Seed2Layout1". It serves both the failure text and the test's name, so it
// must keep to letters and digits.
std::string layoutName(const LayoutCase& c) {
    return "Seed" + std::to_string(c.seed) + "Layout" + std::to_string(c.layout);
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << layoutName(c);
}

class LayoutTest : public LivingroomTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, NineDropsAndTheDustbinsTimetable) {
    const LayoutCase& c = GetParam();
    enter(c.seed);
    // A stop and not a mere failure: with another layout the coordinates below would mean nothing.
    ASSERT_EQ(r->getTrashLayout(), c.layout);
    // The ghost shows item 2's picture over item 2's home, whatever the layout.
    EXPECT_EQ(r->getGhostTrash()->getPosition(), c.item2);
    EXPECT_NE(r->getGhostTrash()->getFileName().find("ph8_Trash2.png"), std::string::npos);
    h.advance(8.1);
    EXPECT_EQ(r->getTrashHome(6), c.item6);
    EXPECT_EQ(r->getTrashHome(8), c.item8);
    EXPECT_EQ(r->getTrashHome(2), c.item2);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(r->getTrash(i)->getPosition(), r->getTrashHome(i)) << i;
    EXPECT_EQ(r->getTrashShadow(6)->getScale(), 0);
    EXPECT_EQ(r->getTrashShadow(7)->getScale(), 0);

    // The finger, not the item drawn 110 above it, enters the bag's mouth: the item falls from
    // (128, 420).
    waitInput();
    down(r->getTrashHome(1));
    h.frames(1);
    move(bw::Vec2(120, 440));  // just above the mouth: the item follows
    // The item is drawn 110 above the finger: 440 + 110 = 550.
    expectAt(r->getTrash(1), bw::Vec2(120, 550));
    move(bw::Vec2(195, 435));  // the mouth's corner counts as inside
    // The count rises on the move itself, before the finger is lifted. The release that follows
    // must not count the item twice.
    EXPECT_EQ(r->getTrashCount(), 1);
    EXPECT_EQ(r->getTrash(1)->getPosition(), bw::Vec2(128, 420));
    EXPECT_EQ(r->getTrash(1)->getLocalZOrder(), 2);
    up(bw::Vec2(195, 435));
    // Just past the 0.8 s fall, at whose end the item's scale is 0.
    h.advance(0.9);
    EXPECT_EQ(r->getTrash(1)->getScale(), 0);

    for (int i = 2; i <= 8; ++i) {
        // Each drop locks the input for a while, so the next drag has to wait or it would be lost.
        waitInput();
        drag(r->getTrashHome(i), bw::Vec2(120, 380));
    }
    // Eight items are in the bag now; only the ninth may start the dustbin's timetable.
    EXPECT_EQ(h.trace().count("sound", {{"file", "Put the trash bag in the dustbin.mp3"}}), 0u);
    waitInput();
    drag(r->getTrashHome(9), bw::Vec2(120, 380));
    // All times below count from the ninth drop, whose voice and particle sound come at 1.0 s and
    // whose dustbin stands by 1.95 s.
    const double t9 = now();
    ASSERT_EQ(r->getTrashCount(), 9);
    // Not yet: the dustbin is on its way.
    advanceTo(t9, 1.5);
    tap(bw::Vec2(144, 270));
    EXPECT_EQ(sounds("dust bin open.mp3"), 0u);
    advanceTo(t9, 1.95);
    EXPECT_EQ(r->getDustbinLid()->getPosition(), bw::Vec2(951, 296));
    EXPECT_EQ(r->getBagBack()->isVisible(), false);
    EXPECT_NEAR(r->getHintButton()->getPositionX(), -500, 1e-3);
    EXPECT_NEAR(soundAt("Put the trash bag in the dustbin.mp3", t9) - t9, 1.0, kSlack);
    EXPECT_NEAR(soundAt("dust bin particle.mp3", t9) - t9, 1.0, kSlack);
    EXPECT_NEAR(soundAt("Tool Entry & Exit 3.mp3", t9 + 1) - t9, 1.4, kSlack);
    EXPECT_NE(r->getBagFront()->getFileName().find("ph8_Trash-bag-packd.png"), std::string::npos);
    // Nine picks, one voice: it is spoken for the first item only.
    EXPECT_EQ(sounds("Trash the unwanted items.mp3"), 1u);
    waitInput();
    down(bw::Vec2(144, 270));
    // The touch alone moves the step from 0 to 1 and opens the bin; step 2 needs the bag to be
    // dropped there.
    EXPECT_EQ(r->getStepNumber(), 1);
    EXPECT_EQ(sounds("dust bin open.mp3"), 1u);
}

// The assert on the layout ties seeds 2, 1 and 5 to layouts 1, 2 and 3. If the room comes to
// choose its layout differently, new seeds must be found here.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest,
                         ::testing::Values(LayoutCase{2, 1, {287, 280}, {647, 176}, {348, 380}},
                                           LayoutCase{1, 2, {570, 302}, {287, 260}, {844, 289}},
                                           LayoutCase{5, 3, {647, 176}, {313, 154}, {287, 260}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return layoutName(i.param); });

// The same miss is made twice, with 0 and then with 1 item in the bag. The ghost is visible after
// the first and stays hidden after the second.
TEST_F(LivingroomTest, TheGhostComesBackAfterAMissOnlyWhileTheBagIsEmpty) {
    ready();
    drag(r->getTrashHome(1), bw::Vec2(500, 600));  // a miss
    EXPECT_TRUE(r->getGhostTrash()->isVisible());
    EXPECT_GT(r->getGhostTrash()->getNumberOfRunningActions(), 0u);
    h.advance(0.6);
    EXPECT_EQ(r->getTrash(1)->getPosition(), r->getTrashHome(1));
    EXPECT_EQ(r->getTrash(1)->getLocalZOrder(), 3);
    EXPECT_TRUE(r->getTrashShadow(1)->isVisible());
    drag(r->getTrashHome(1), bw::Vec2(120, 380));
    h.advance(0.6);
    drag(r->getTrashHome(2), bw::Vec2(500, 600));
    EXPECT_FALSE(r->getGhostTrash()->isVisible());
}

// Two latches are told apart: a short one that mutes the button and a long one that only holds
// back the arrows. The last tap comes well within 5 s of the first, so the arrows can bob again
// only because the trash pick cleared the long latch.
TEST_F(LivingroomTest, HintButtonLatches) {
    writePng("ph8_Gift.png", 20, 20, bw::Color4B(200, 0, 0, 255));  // clear of the button's centre
    ready();
    h.advance(1.6);  // the button has come in
    // Counts the arrows that have an action running; each comparison adds 1 or 0. It says nothing
    // of whether an arrow can be seen.
    auto arrowsBobbing = [this] {
        int n = 0;
        for (int i = 1; i <= 9; ++i) n += r->getTrashArrow(i)->getNumberOfRunningActions() > 0;
        return n;
    };
    tapNode(r->getHintButton());
    EXPECT_EQ(arrowsBobbing(), 9);
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    h.advance(0.1);
    tapNode(r->getHintButton());  // within 0.3 s: nothing
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    h.advance(0.3);
    // Stopped by hand, so that a count above 0 after the next tap could come only from that tap.
    for (int i = 1; i <= 9; ++i) r->getTrashArrow(i)->stopAllActions();
    tapNode(r->getHintButton());  // within 5 s: only the squash and the sound
    EXPECT_EQ(sounds("Other button.mp3"), 2u);
    EXPECT_EQ(arrowsBobbing(), 0);
    // A trash pick clears the 5 s latch.
    h.advance(0.4);
    drag(r->getTrashHome(1), bw::Vec2(120, 380));
    h.advance(0.6);
    tapNode(r->getHintButton());
    EXPECT_EQ(arrowsBobbing(), 9);
    // The count of 9 includes this arrow: its action runs, but its scale stays 0, so the scale has
    // to be checked apart.
    EXPECT_EQ(r->getTrashArrow(1)->getScale(), 0) << "the binned item's arrow stays invisible";
}

TEST_F(LivingroomTest, TheBagReleasedShortGoesHomeAndCanBeTakenAgain) {
    ready();
    binAll();
    // The dustbin needs almost 2 s after the ninth item; before that a touch on the bag does
    // nothing.
    h.advance(2.0);
    down(bw::Vec2(144, 270));
    h.frames(1);
    move(bw::Vec2(600, 500));
    // The bag is drawn 50 above the finger, where a trash item is drawn 110 above it.
    expectAt(r->getBagFront(), bw::Vec2(600, 550));
    up(bw::Vec2(600, 500));
    // A short release undoes the touch: the step falls from 1 to 0 and the lid turns back to 0, so
    // the bag can be taken a second time.
    EXPECT_EQ(r->getStepNumber(), 0);
    h.advance(0.6);
    EXPECT_EQ(r->getBagFront()->getPosition(), bw::Vec2(144, 270));
    EXPECT_EQ(r->getDustbinLid()->getRotation(), 0);
    EXPECT_GT(r->getBagFront()->getNumberOfRunningActions(), 0u) << "it wiggles again";
    drag(bw::Vec2(144, 270), bw::Vec2(880, 350));
    EXPECT_EQ(r->getStepNumber(), 2);
    // The bag snaps to a fixed point over the bin, whatever the exact drop point, and sinks from
    // there until its scale is 0.
    EXPECT_EQ(r->getBagFront()->getPosition(), bw::Vec2(878, 440));
    h.advance(1.6);
    EXPECT_EQ(r->getBagFront()->getScale(), 0);
    // An x of 1310 lies beyond the 1024 wide screen: the dustbin has left.
    EXPECT_EQ(r->getDustbinLid()->getPosition(), bw::Vec2(1310, 296));
}

TEST_F(LivingroomTest, TheTableTakesOnlyTheRectangleOfItsStep) {
    ready();
    tap(bw::Vec2(527, 238));  // step 0: the table does not react
    EXPECT_EQ(sounds("Tap Button.mp3"), 0u);
    binAll();
    bagIn();
    h.advance(1.6);
    // Step 2: the floor rectangle does not take it.
    drag(bw::Vec2(527, 238), bw::Vec2(524, 300));
    EXPECT_EQ(r->getStepNumber(), 2);
    h.advance(0.6);
    EXPECT_EQ(r->getTable()->getPosition(), bw::Vec2(527, 238));
    // The drop point only has to lie in the rectangle; the table then glides to its own place at
    // (345, 405).
    drag(bw::Vec2(527, 238), bw::Vec2(287, 407));  // the sofa's corner
    EXPECT_EQ(r->getStepNumber(), 3);
    h.advance(0.5);
    EXPECT_EQ(r->getTable()->getPosition(), bw::Vec2(345, 405));
    EXPECT_EQ(r->getTable()->getLocalZOrder(), 2);
    h.advance(1.1);
    EXPECT_EQ(r->getVacuum()->getPosition(), bw::Vec2(183, 171));
    // Step 3: the table ignores touches.
    const size_t taps = sounds("Tap Button.mp3");
    tap(bw::Vec2(345, 405));
    EXPECT_EQ(sounds("Tap Button.mp3"), taps);
}

}  // namespace
}  // namespace livingroom_test
