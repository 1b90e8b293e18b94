// Decoration board 2: its layout, the two icon pages, the title, design and frame overlays, the
// brush icon's pictures and the sticker touch points.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "board_fixture.h"
#include "paint/PaintView_2.h"
#include "paint/SpriteFloodFill.h"

namespace boardtest {
namespace {

std::string fileOf(const bw::Sprite* sprite) {
    return std::filesystem::path(sprite->getFileName()).filename().string();
}

// Opens board two in mode 4 and wraps each tap with a wait. The waits matter: a tap made while
// input is still locked is dropped, so a test that taps twice in a row without them would check
// the wrong state.
class Board2Test : public BoardTest {
  protected:
    // The cast checks that the opener really built the board two type. The 1.1 s wait lets the
    // opening pass before the first tap.
    PaintView_2* openBoard() {
        auto* board = dynamic_cast<PaintView_2*>(
            open(BoardOpener::Board::Two, 4, {BoardOpener::SoundOn::Opener, 0.1f}));
        EXPECT_NE(board, nullptr);
        h_.advance(1.1);
        return board;
    }
    void section(int s) {
        tapIcon(s);
        h_.advance(0.65);  // the section lock
    }
    // The wait has to be longer than board two's 0.5 s item lock; board one's helper waits 0.65 s
    // because its lock is 0.6 s.
    void item(int s, int k) {
        tapItem(s, k);
        h_.advance(0.55);  // the item lock
    }
    // Counts from the start of the trace, so the expected numbers in a test add up over its steps
    // and do not restart after each item.
    size_t sparkleSounds() const { return sounds("Sparkle For Pattern Design.mp3"); }
    // An icon on the other page is recognised by its scale of 0, not by its visible flag.
    bool iconShown(int i) { return panel().getSectionIcon(i)->getScaleX() > 0; }
};

TEST_F(Board2Test, TheLayoutIsTheSameForTheDishesAndTheFridge) {
    for (int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        // Clearing the pointer makes open() build a fresh opener for this mode instead of reusing
        // the last one.
        opener_ = nullptr;
        auto* board = dynamic_cast<PaintView_2*>(open(BoardOpener::Board::Two, mode));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getBoardSprite()->getPosition(), bw::Vec2(640, 392));
        EXPECT_EQ(board->getDoneButton()->getPosition(), bw::Vec2(968, 665));
        EXPECT_EQ(board->getCanvas()->getPosition(), bw::Vec2(381, 196));
        EXPECT_FLOAT_EQ(board->getCanvas()->getScaleX(), 1.0f);
        EXPECT_EQ(board->getMaskSprite()->getPosition(), bw::Vec2(642, 392));
        EXPECT_EQ(board->getMaskSprite()->getLocalZOrder(), -10);
        EXPECT_EQ(board->getDesignOverlay()->getPosition(), bw::Vec2(641, 391));
        EXPECT_EQ(board->getTitleOverlay()->getPosition(), bw::Vec2(644, 504));
        EXPECT_EQ(board->getFrameOverlay()->getPosition(), bw::Vec2(641, 391));
        for (bw::Sprite* o :
             {board->getDesignOverlay(), board->getTitleOverlay(), board->getFrameOverlay()}) {
            EXPECT_FALSE(o->isVisible());
            EXPECT_EQ(o->getLocalZOrder(), 6);
        }
        EXPECT_EQ(board->getSparkles()->getPosition(), bw::Vec2(642, 340));
        EXPECT_EQ(Selected_Section, 2);
        EXPECT_TRUE(isMultiColorOn);
        // Seven icons on their circles; the frames and the clear icon wait on the second page.
        for (int i = 1; i <= 7; ++i) {
            bw::Node* icon = panel().getSectionIcon(i);
            ASSERT_NE(icon, nullptr);
            // Icons 1 to 5 make up the first page, 6 and 7 the second.
            EXPECT_EQ(iconShown(i), i <= 5) << i;
            ASSERT_FALSE(icon->getChildren().empty());
            // The circle has to be the icon's first child; another child put before it would fail
            // this check.
            EXPECT_EQ(fileOf(dynamic_cast<bw::Sprite*>(icon->getChildren().front())),
                      "MainIconBackCircle.png");
        }
        EXPECT_EQ(board->getIconUpArrow()->getPosition(), bw::Vec2(75, 709));
        // Opacity tells which arrow works: 150 is the dimmed one at the end of the pages, 255 the
        // one that can still turn.
        EXPECT_EQ(board->getIconUpArrow()->getOpacity(), 150);
        EXPECT_EQ(board->getIconDownArrow()->getPosition(), bw::Vec2(75, 10));
        EXPECT_EQ(board->getIconDownArrow()->getOpacity(), 255);
        h_.advance(1.1);
        // Takes this mode's opener out of the scene, so that the next pass does not tap into a
        // board left from this one.
        opener_->removeFromParent();
    }
}

TEST_F(Board2Test, TheIconArrowsTurnTheIconPage) {
    PaintView_2* board = openBoard();
    // The board opens on the first page, so the up arrow has nowhere to go and the icons must stay
    // as they are.
    tapNode(board->getIconUpArrow());
    EXPECT_TRUE(iconShown(1)) << "a dimmed arrow takes no tap";
    tapNode(board->getIconDownArrow());
    // A count of one also shows that the dimmed arrow's tap made no such sound.
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(iconShown(i), i >= 6) << i;
    EXPECT_EQ(board->getIconDownArrow()->getOpacity(), 150);
    EXPECT_EQ(board->getIconUpArrow()->getOpacity(), 255);
    // The frames icon now stands where the brush was.
    section(PaintView_2::kFrames);
    EXPECT_EQ(MainTag, PaintView_2::kFrames);
    EXPECT_EQ(sounds("Select a frame.mp3"), 1u);
    tapNode(board->getIconUpArrow());
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(iconShown(i), i <= 5) << i;
    EXPECT_EQ(board->getIconUpArrow()->getOpacity(), 150);
}

TEST_F(Board2Test, ATitleADesignAndAFrameShowTogetherEachOffWhenChosenAgain) {
    PaintView_2* board = openBoard();
    section(PaintView_2::kTitles);
    EXPECT_EQ(sounds("Select a nice title.mp3"), 1u);
    item(PaintView_2::kTitles, 2);
    section(PaintView_2::kDesigns);
    EXPECT_EQ(sounds("Select your favorite Design.mp3"), 1u);
    item(PaintView_2::kDesigns, 3);
    // Opacity belongs to the design, not to the overlay: design 3 sets 100, and design 4 must
    // bring it back to 255 on the same sprite.
    EXPECT_EQ(board->getDesignOverlay()->getOpacity(), 100);
    item(PaintView_2::kDesigns, 4);
    EXPECT_EQ(board->getDesignOverlay()->getOpacity(), 255);
    // The frames icon is on the second page, so the page has to turn before it can be tapped.
    tapNode(board->getIconDownArrow());
    h_.advance(0.5);
    section(PaintView_2::kFrames);
    item(PaintView_2::kFrames, 1);
    EXPECT_EQ(fileOf(board->getTitleOverlay()), "paint_view2_4_Use_2.png");
    EXPECT_EQ(fileOf(board->getDesignOverlay()), "paint_view2_5_Use_4.png");
    EXPECT_EQ(fileOf(board->getFrameOverlay()), "paint_view2_6_Use_1.png");
    for (bw::Sprite* o : {board->getDesignOverlay(), board->getTitleOverlay(), board->getFrameOverlay()})
        EXPECT_TRUE(o->isVisible());
    // One sparkle for each choice that showed something: title 2, design 3, design 4 and frame 1
    // make 4. Replacing design 3 by design 4 counts as a new showing, not as a switch-off.
    EXPECT_EQ(sparkleSounds(), 4u);
    EXPECT_EQ(h_.trace().count("particle", {{"file", "bigSuccessSparkles.plist"}, {"what", "reset"}}), 4u);

    // The frame chosen again goes off without a sound; the others stay.
    item(PaintView_2::kFrames, 1);
    EXPECT_FALSE(board->getFrameOverlay()->isVisible());
    EXPECT_EQ(board->getSelectedFrame(), 0);
    EXPECT_TRUE(board->getTitleOverlay()->isVisible());
    EXPECT_EQ(sparkleSounds(), 4u);

    // The clear icon takes every overlay off; the title that showed comes back with its sparkle.
    tapIcon(7);
    // The icon is tapped without the section() helper, because its wait would outlast the lock
    // that the next check must see.
    EXPECT_EQ(sounds("delete tap.mp3"), 1u);
    EXPECT_FALSE(h_.inputEnabled());
    h_.advance(0.55);
    for (bw::Sprite* o : {board->getDesignOverlay(), board->getTitleOverlay(), board->getFrameOverlay()})
        EXPECT_FALSE(o->isVisible());
    // 0 means nothing is chosen, so a sum of 0 covers the three selections at once.
    EXPECT_EQ(board->getSelectedTitle() + board->getSelectedDesign() + board->getSelectedFrame(), 0);
    // The titles icon is on the first page, while the board still shows the second.
    tapNode(board->getIconUpArrow());
    h_.advance(0.5);
    section(PaintView_2::kTitles);
    item(PaintView_2::kTitles, 2);
    EXPECT_TRUE(board->getTitleOverlay()->isVisible());
    // The clear also forgot the choice. Had title 2 still counted as chosen, this tap would have
    // switched it off and the count would have stayed at 4.
    EXPECT_EQ(sparkleSounds(), 5u);
}

TEST_F(Board2Test, TheBrushIconShowsBoardOnesPicturesThroughTheSizes) {
    openBoard();
    const char* const pictures[] = {"paint_view_MainIcon_1_3.png", "paint_view_MainIcon_1_2.png",
                                    "paint_view_MainIcon_1.png"};
    for (const char* picture : pictures) {
        // Each tap on the open brush section moves one picture on, so the order of the array is
        // the order of the taps, and the third tap leaves the size state at 2.
        section(1);
        EXPECT_EQ(fileOf(panel().getSectionIcon(1)), picture);
    }
    EXPECT_EQ(panel().getBrushSizeState(), 2);
}

TEST_F(Board2Test, EveryTouchKeepsItsPointInEachStickersSpace) {
    PaintView_2* board = openBoard();
    section(3);
    item(3, 1);
    item(3, 2);
    bw::Sprite* first = panel().getSticker(0);
    ASSERT_NE(first, nullptr);
    // With a turned sticker, a plain offset from its position no longer equals the point in its
    // own space, so only a full conversion passes.
    first->setRotation(90);  // as a pinch would leave it
    tapBoard({700, 300});
    const bw::Vec2 world = board->convertToWorldSpace({700, 300});
    // The log gives the touch in board coordinates: tapBoard() turned 700, 300 into a window
    // point, and the board has to arrive back at the same numbers.
    EXPECT_EQ(h_.trace().count("log", {{"text", "Vec2(POSX*700,POSY*300)"}}), 1u);
    for (int tag : {0, 1}) {
        const bw::Vec2 want = panel().getSticker(tag)->convertToNodeSpace(world);
        EXPECT_NEAR(board->getStickerTouchPoint(tag).x, want.x, 0.01f) << tag;
        EXPECT_NEAR(board->getStickerTouchPoint(tag).y, want.y, 0.01f) << tag;
    }
    // The valid indexes end one below this constant; the first one past them must give the zero
    // vector.
    EXPECT_EQ(board->getStickerTouchPoint(PaintView_2::kStickerTouchPoints), bw::Vec2());
}

TEST_F(Board2Test, TheDoneButtonHandsOverThePaperCut) {
    PaintView_2* board = openBoard();
    tapNode(board->getDoneButton());
    EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
    // The opener looked for the file during SetPaintPhoto, so this proves that the picture was on
    // disk before the path was handed over.
    EXPECT_TRUE(opener_->photoExisted);
    EXPECT_EQ(std::filesystem::path(opener_->photoPath).filename(), "TovrinCardIMG.png");
    Picture card;
    ASSERT_TRUE(card.load(opener_->photoPath));
    // 24 x 20 is the size of the fixture's plate shape and paper pictures, far smaller than the
    // board, so a picture of the whole board would fail here.
    EXPECT_EQ(card.width, 24);
    EXPECT_EQ(card.height, 20);
    h_.advance(0.6);
    EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
}

}  // namespace
}  // namespace boardtest
