// Ironing view 3: the opening lock and the door, the glove pairs on their shelves (the other
// shelf, the slots in arrival order, the hints of each shelf's first pair, a missed drop), the
// paper on the closed door, the board's picture and the great-job popup; and the mends: a board
// that cannot be made, a board that hands back twice, a character number out of range.
#include <vector>

#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "ironing_fixture.h"
#include "paint/BoardOpener.h"
#include "screens/SettingPanel.h"

namespace ironing_test {
namespace {

/// Where the paper on the door stands on screen.
bw::Vec2 paperOnScreen(const Phase5_Ironview_3* v) {
    return v->getDoor()->convertToWorldSpace(v->getDoorPaper()->getPosition());
}

TEST_F(IroningTest, NothingActsInTheFirstTwoSecondsWhileTheCupboardOpens) {
    bw::Scene* scene = Phase5_Ironview_3::createScene();
    h.runScene(scene);
    v3 = dynamic_cast<Phase5_Ironview_3*>(scene->getChildren().front());
    const double t0 = now();
    EXPECT_EQ(v3->getPhoto()->getOpacity(), 0);
    EXPECT_EQ(v3->getDecoratedDoor()->getOpacity(), 0);
    EXPECT_EQ(v3->getPictureTape()->getOpacity(), 0);
    advanceTo(t0, 1.5);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 2.05);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(t0, 2.55);
    EXPECT_NEAR(v3->getDoor()->getPositionX(), -458 - 110, 1e-3);
    EXPECT_NEAR(soundAt("Cupboard Open.mp3") - t0, 1.5, kSlack);
    advanceTo(t0, 3.65);
    EXPECT_EQ(v3->currentPair()->getPosition(), bw::Vec2(900 + 110, 392));
    EXPECT_EQ(v3->getCharacter()->getPosition(), bw::Vec2(1300 + 110, -290)) << "no greeting here";
}

TEST_F(IroningTest, PairsTakeTheNextSlotOfTheirOwnShelfAndOnlyTheFirstOfEachIsShown) {
    readyView3();
    // Over the other shelf a pair is not taken; the panel shows for that move only.
    const bool firstLower = v3->currentPair()->getTag() < 5;
    EXPECT_EQ(v3->getHintLayer()->getHand()->getPosition(), bw::Vec2(922 - 110 + 50, 370));
    down(v3, v3->currentPair()->getPosition());
    h.frames(1);
    move(v3, shelfPoint(!firstLower));
    h.frames(1);
    EXPECT_TRUE(v3->isGloveGrabbed());
    EXPECT_TRUE(v3->getSettingPanel()->isVisible());
    EXPECT_EQ(v3->currentPair()->getPosition(), shelfPoint(!firstLower) + bw::Vec2(0, 80));
    move(v3, bw::Vec2(700, 600));
    h.frames(1);
    EXPECT_FALSE(v3->getSettingPanel()->isVisible());
    // The drop comes on the move whose finger point enters the shelf, with no release.
    move(v3, shelfPoint(firstLower));
    h.frames(1);
    EXPECT_FALSE(v3->isGloveGrabbed());
    EXPECT_EQ(v3->getGloveTurn(), 2);
    up(v3, shelfPoint(firstLower));
    h.frames(1);

    const bw::Vec2 lower[4] = {{196, 202}, {314, 202}, {446, 202}, {565, 202}};
    const bw::Vec2 upper[2] = {{229 - 110, 400}, {528, 400}};
    std::vector<bw::Vec2> expected;
    int lowers = 0, uppers = 0;
    auto slotOf = [&](bool isLower) { return isLower ? lower[lowers++] : upper[uppers++]; };
    expected.push_back(slotOf(firstLower));
    std::vector<bw::Sprite*> put = {v3->getGloves(v3->getGloveOrder(1))};
    for (int turn = 2; turn <= 6; ++turn) {
        bw::Sprite* pair = v3->currentPair();
        const bool isLower = pair->getTag() < 5;
        // Right after the drop, the hand starts over for the first pair of a shelf only.
        const bool firstOfShelf = isLower ? lowers == 0 : uppers == 0;
        EXPECT_EQ(v3->getHintLayer()->getHand()->getPosition() == bw::Vec2(922 - 110 + 50, 370), firstOfShelf)
            << "turn " << turn;
        expected.push_back(slotOf(isLower));
        put.push_back(pair);
        putPair();
    }
    h.advance(0.6);
    for (size_t k = 0; k < put.size(); ++k) {
        EXPECT_EQ(put[k]->getPosition(), expected[k] + bw::Vec2(0, 10)) << "pair " << put[k]->getTag();
        EXPECT_EQ(put[k]->getLocalZOrder(), 1);
    }
    EXPECT_EQ(bursts(v3->getRewardLayer()).size(), 6u);
    // The door closes one I5_Width right of where it began; the tap hand waits on the paper.
    h.advance(2.0);
    EXPECT_NEAR(v3->getDoor()->getPositionX(), 242 + 110, 1e-3);
    EXPECT_EQ(sounds("Cupboard Close.mp3"), 1u);
    EXPECT_TRUE(v3->getHintLayer()->getTapHand()->isVisible());
}

TEST_F(IroningTest, APairLetGoOutsideItsShelfFliesHomeAndASecondFingerIsIgnored) {
    readyView3();
    bw::Sprite* pair = v3->currentPair();
    const bool isLower = pair->getTag() < 5;
    down(v3, pair->getPosition());
    h.frames(1);
    move(v3, bw::Vec2(700, 600));
    h.frames(1);
    // Another finger's drag over the shelf moves nothing.
    down(v3, bw::Vec2(600, 500), 1);
    h.frames(1);
    move(v3, shelfPoint(isLower), 1);
    h.frames(1);
    EXPECT_TRUE(v3->isGloveGrabbed());
    EXPECT_EQ(v3->getGloveTurn(), 1);
    // The host cancels the first finger: a release outside the shelf.
    const bw::Vec2 s = screen(v3, bw::Vec2(700, 600));
    h.cancel(s.x, s.y, 0);
    h.frames(1);
    EXPECT_FALSE(v3->isGloveGrabbed());
    EXPECT_EQ(sounds("Tool Entry & Exit 3.mp3"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.55);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(pair->getPosition(), bw::Vec2(900 + 110, 392));
    EXPECT_TRUE(pair->isVisible());
    EXPECT_FALSE(v3->getHeldGloves(pair->getTag())->isVisible());
    EXPECT_EQ(pair->getLocalZOrder(), 1);
    up(v3, shelfPoint(isLower), 1);
    h.frames(1);
    putPair();
    EXPECT_EQ(v3->getGloveTurn(), 2);
}

class PaperTest : public IroningTest {
  protected:
    /// All six pairs away; returns the time of the sixth drop.
    double allPairsAway() {
        readyView3();
        for (int k = 1; k <= 6; ++k) putPair();
        return now();
    }
    void tapPaper() {
        const bw::Vec2 p = paperOnScreen(v3);
        h.tap(p.x, p.y);
        h.frames(1);
    }
};

TEST_F(PaperTest, ThePaperOpensOneBoardOnceTheDoorStandsStill) {
    readyView3();
    tapPaper();
    EXPECT_EQ(board(), nullptr) << "not before the sixth pair";
    for (int k = 1; k <= 6; ++k) putPair();
    const double t0 = now();
    advanceTo(t0, 2.0);
    tapPaper();
    EXPECT_EQ(board(), nullptr) << "not while the door closes";
    advanceTo(t0, 2.6);
    const double tapAt = now();
    tapPaper();
    ASSERT_NE(board(), nullptr);
    EXPECT_TRUE(v3->isPaperOpened());
    EXPECT_FALSE(v3->getSettingPanel()->isVisible());
    EXPECT_FALSE(v3->getHintLayer()->getTapHand()->getNumberOfRunningActions() > 0);
    tapPaper();
    size_t boards = 0;
    for (bw::Node* n : v3->getChildren())
        if (dynamic_cast<TestBoard*>(n)) ++boards;
    EXPECT_EQ(boards, 1u);
    h.advance(0.6);
    EXPECT_NEAR(soundAt("pop up Window open.mp3", tapAt) - tapAt, 0.5, kSlack);
    EXPECT_NEAR(board()->getScale(), 1.0f, 1e-4);
    // The back key belongs to the board while it is open.
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);

    TestBoard* b = board();
    b->close();
    EXPECT_EQ(RecentlyOpenPhase, 5);
    bw::Sprite* photo = v3->getPhoto();
    EXPECT_EQ(photo->getContentSize(), bw::Size(40, 30)) << "the picture read from the file";
    EXPECT_EQ(photo->getPosition(), bw::Vec2(214, 387));
    EXPECT_NEAR(photo->getScaleX(), 1.08f, 1e-5);
    EXPECT_NEAR(photo->getScaleY(), 1.08f, 1e-5);
    EXPECT_EQ(photo->getOpacity(), 255);
    EXPECT_EQ(v3->getDecoratedDoor()->getOpacity(), 255);
    EXPECT_EQ(v3->getDecoratedDoor()->getPosition(), bw::Vec2(242, 377));
    EXPECT_EQ(v3->getPictureTape()->getOpacity(), 255);
    EXPECT_NEAR(v3->getPictureTape()->getScaleX(), 1.08f, 1e-5);
    EXPECT_EQ(v3->getDoorPaper()->getOpacity(), 0);
    EXPECT_EQ(v3->getDoorTape()->getOpacity(), 255);
    EXPECT_NEAR(v3->getDoor()->getPositionX(), 242 + 110, 1e-3);
    // The popup runs at once, the board still there for up to 0.5 s.
    EXPECT_NE(v3->getPopup().layer, nullptr);
    EXPECT_NE(board(), nullptr);
    const double doneAt = now();
    h.advance(1.05);
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(bursts(v3->getSecondRewardLayer()), std::vector<bw::Vec2>{bw::Vec2(362, 384)});
    EXPECT_NEAR(soundAt("PARTICLE 1.mp3", doneAt) - doneAt, 1.0, kSlack);
}

TEST_F(PaperTest, ABoardHandingBackTwiceStartsOnePopup) {
    const double t0 = allPairsAway();
    advanceTo(t0, 2.6);
    tapPaper();
    ASSERT_NE(board(), nullptr);
    h.advance(0.6);
    TestBoard* b = board();
    b->close();
    b->handBackAgain();
    size_t popups = 0;
    for (bw::Node* n : v3->getChildren())
        if (n->getLocalZOrder() == GreatJobPopup::kPopupLayerZ) ++popups;
    EXPECT_EQ(popups, 1u);
    EXPECT_EQ(logs("PaintDone with no decoration board open: ignored"), 1u);
    h.advance(12.2);
    ASSERT_FALSE(h.scene()->getChildren().empty());
    EXPECT_EQ(h.scene()->getChildren().front()->getClassName(), "LevelScreen");
}

TEST_F(PaperTest, ABoardThatCannotBeMadeGoesOnToThePopupAlone) {
    Rand_char = 7;  // counts as the first character
    BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return nullptr; });
    const double t0 = allPairsAway();
    advanceTo(t0, 2.6);
    tapPaper();
    EXPECT_EQ(logs("decoration board 1 could not be made: going on without it"), 1u);
    EXPECT_NE(v3->getPopup().layer, nullptr);
    EXPECT_EQ(RecentlyOpenPhase, 5);
    EXPECT_EQ(v3->getPhoto()->getOpacity(), 0) << "no picture came";
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Right_Happy.mp3"), 1u);
    tapPaper();
    EXPECT_EQ(logs("decoration board 1 could not be made: going on without it"), 1u)
        << "the paper opens once";
}

}  // namespace
}  // namespace ironing_test
