// Decoration board 1 on its panel: designs, prompts, cheers and stickers, and the stickers in the
// pictures it hands back.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "board_fixture.h"
#include "engine/file_utils.h"
#include "engine/particle_system.h"
#include "paint/PaintView_1.h"
#include "paint/SpriteFloodFill.h"

namespace boardtest {
namespace {

std::string out(const std::string& name) {
    return bw::FileUtils::instance().getWritablePath() + name;
}

// A sprite's picture by its file name.
std::string fileOf(const bw::Sprite* sprite) {
    return std::filesystem::path(sprite->getFileName()).filename().string();
}

size_t cheers(const bwtest::Harness& h) {
    size_t n = 0;
    for (const char* voice : kPraiseVoices6) n += h.trace().count("sound", {{"file", voice}});
    return n;
}

class Board1Test : public BoardTest {
  protected:
    PaintView_1* openBoard(int mode) {
        auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, mode));
        EXPECT_NE(board, nullptr);
        h_.advance(3.1);
        return board;
    }
    void item(int section, int k) {
        tapItem(section, k);
        h_.advance(0.65);  // the item lock
    }
};

TEST_F(Board1Test, EachModeBuildsItsRowOfTheTable) {
    struct Row {
        int mode;
        std::string board;
        bw::Vec2 boardAt;
        const char* topFrame;
        bw::Vec2 doneAt;
        float canvasScale;
        bw::Vec2 canvasAt;
        bool mask;
        float designScale;
        uint8_t designOpacity;
        bool plateLine;
        bool sparkles;
        const char* firstPrompt;
    };
    const Row rows[] = {
        {1,
         "paint_view_bord.png",
         {644, 392},
         nullptr,
         {972, 665},
         1.0f,
         {410, 305},
         true,
         0.96f,
         180,
         true,
         false,
         "Use your favorite color.mp3"},
        {5,
         "paint_view_bord.png",
         {640, 392},
         "papertap.png",
         {968, 665},
         0.92f,
         {363, 180},
         true,
         0.9175f,
         255,
         false,
         true,
         "Use your imagination to paint.mp3"},
        {8,
         "LivingView_PaintBoard_Frame_1.png",
         {644, 392},
         "LivingView_PaintBoard_Frame_2.png",
         {972, 665},
         0.98f,
         {295, 98},
         false,
         0.96f,
         255,
         false,
         false,
         "Use your imagination to paint.mp3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        opener_ = nullptr;
        h_.trace().clear();
        PaintView_1* board = openBoard(r.mode);
        EXPECT_EQ(fileOf(board->getBoardSprite()), r.board);
        EXPECT_EQ(board->getBoardSprite()->getPosition(), r.boardAt);
        EXPECT_EQ(board->getBoardSprite()->getLocalZOrder(), 2);
        EXPECT_EQ(board->getTopFrame() != nullptr, r.topFrame != nullptr);
        if (r.topFrame) {
            EXPECT_EQ(fileOf(board->getTopFrame()), r.topFrame);
        }
        EXPECT_EQ(board->getDoneButton()->getPosition(), r.doneAt);
        EXPECT_FLOAT_EQ(board->getCanvas()->getScaleX(), r.canvasScale);
        EXPECT_EQ(board->getCanvas()->getPosition(), r.canvasAt);
        EXPECT_EQ(board->getCanvas()->getLocalZOrder(), 5);
        EXPECT_EQ(board->getMaskSprite() != nullptr, r.mask);
        EXPECT_EQ(board->getMaskTexture() != nullptr, r.mask);
        EXPECT_FLOAT_EQ(board->getDesignOverlay()->getScaleX(), r.designScale);
        EXPECT_EQ(board->getDesignOverlay()->getOpacity(), r.designOpacity);
        EXPECT_FALSE(board->getDesignOverlay()->isVisible());
        EXPECT_EQ(board->getPlateLine() != nullptr, r.plateLine);
        EXPECT_EQ(board->getSparkles() != nullptr, r.sparkles);
        EXPECT_FLOAT_EQ(board->getBackdrop()->getScaleX(), 1.3f);
        EXPECT_EQ(board->getBackdrop()->getPosition(), bw::Vec2(512, 384));
        // The rainbow brush at the opening.
        EXPECT_EQ(Selected_Section, 2);
        EXPECT_TRUE(isMultiColorOn);
        EXPECT_TRUE(board->getCanvas()->isDrawingEnabled());
        EXPECT_EQ(h_.trace().count("host", {{"method", "hideMore"}}), 1u);
        tapIcon(2);  // the bucket's prompt first: the brush icon is open already
        tapIcon(1);
        EXPECT_EQ(sounds(r.firstPrompt), 1u);
        h_.advance(1);
        opener_->removeFromParent();
    }
}

TEST_F(Board1Test, ADesignShowsWithACheerAndGoesOffSilentlyWhenChosenAgain) {
    PaintView_1* board = openBoard(5);
    tapIcon(PaintView_1::kDesigns);
    EXPECT_EQ(Selected_Section, 0);
    EXPECT_EQ(sounds("Select your favorite Design.mp3"), 1u);
    item(PaintView_1::kDesigns, 2);
    EXPECT_TRUE(board->getDesignOverlay()->isVisible());
    EXPECT_EQ(fileOf(board->getDesignOverlay()), "paint_view_4_Use_2.png");
    EXPECT_EQ(board->getSelectedDesign(), 2);
    EXPECT_EQ(sounds("Sparkle For Pattern Design.mp3"), 1u);
    EXPECT_EQ(cheers(h_), 1u);
    EXPECT_EQ(h_.trace().count("particle", {{"file", "bigSuccessSparkles.plist"}, {"what", "reset"}}), 1u);
    // Choosing the section again leaves the chosen design wiggling.
    tapIcon(PaintView_1::kDesigns);
    EXPECT_GT(panel().getItem(PaintView_1::kDesigns, 2)->getNumberOfRunningActions(), 0u);

    h_.advance(1.0);
    item(PaintView_1::kDesigns, 2);
    EXPECT_FALSE(board->getDesignOverlay()->isVisible());
    EXPECT_EQ(board->getSelectedDesign(), 0);
    EXPECT_EQ(sounds("Sparkle For Pattern Design.mp3"), 1u);
    EXPECT_EQ(cheers(h_), 1u);

    item(PaintView_1::kDesigns, 3);
    EXPECT_EQ(board->getSelectedDesign(), 3);
    // The clear icon takes it off; chosen again afterwards it shows with its sparkle.
    tapIcon(5);
    h_.advance(0.1);
    EXPECT_FALSE(board->getDesignOverlay()->isVisible());
    EXPECT_EQ(board->getSelectedDesign(), 0);
    tapIcon(PaintView_1::kDesigns);
    item(PaintView_1::kDesigns, 3);
    EXPECT_TRUE(board->getDesignOverlay()->isVisible());
    EXPECT_EQ(sounds("Sparkle For Pattern Design.mp3"), 3u);
    EXPECT_EQ(h_.trace().count("particle", {{"file", "bigSuccessSparkles.plist"}, {"what", "reset"}}), 3u);
}

TEST_F(Board1Test, TheDinnerShowsTheLivingRoomsDesignsAndCheersAtMostOncePerLatch) {
    PaintView_1* board = openBoard(1);
    tapIcon(PaintView_1::kDesigns);
    item(PaintView_1::kDesigns, 4);
    EXPECT_EQ(fileOf(board->getDesignOverlay()), "LivingView_paint_view_4_Use_4.png");
    EXPECT_EQ(board->getDesignOverlay()->getOpacity(), 180);
    EXPECT_EQ(cheers(h_), 1u);
    // Two stickers 0.65 s apart: the second cheer is dropped; after 1.5 s one may play again.
    tapIcon(3);
    item(3, 1);
    EXPECT_EQ(cheers(h_), 1u);
    h_.advance(0.3);
    item(3, 2);
    EXPECT_EQ(cheers(h_), 2u);
    EXPECT_EQ(panel().getStickerNextTag(), 2);
}

// The stickers in the pictures: a sticker over the plate with its close button showing, and a
// sticker whose elder was deleted.
TEST_F(Board1Test, StickersArePicturedWithoutCloseButtonsAndDespiteGaps) {
    PaintView_1* board = openBoard(1);
    tapIcon(3);
    item(3, 1);  // tag 0
    item(3, 2);  // tag 1
    // Take sticker 1 to the plate's mask (a drag of one finger moves it, clamped).
    // The sticker follows the finger's travel in window points.
    const bw::Vec2 from = onScreen({512, 384});
    const bw::Vec2 to = from + bw::Vec2(118, 4);
    h_.drag(from.x, from.y, to.x, to.y, 0.3);
    h_.advance(0.2);
    bw::Sprite* moved = panel().getSticker(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->getPositionX(), 630, 1.0);
    // Show the close buttons and delete sticker 0 with its own.
    tapIcon(3);
    tapNode(panel().getDeleteButton());
    bw::Node* close0 = PaintPanel::closeButtonOf(panel().getSticker(0));
    ASSERT_NE(close0, nullptr);
    tapNode(close0);
    ASSERT_EQ(panel().getSticker(0), nullptr);
    tapNode(panel().getDeleteButton());
    bw::Node* close1 = PaintPanel::closeButtonOf(moved);
    ASSERT_TRUE(close1->isVisible());
    EXPECT_FLOAT_EQ(close1->getScaleX(), 1.0f);
    h_.advance(0.5);

    tapNode(board->getDoneButton());
    Picture capture, card;
    ASSERT_TRUE(capture.load(out("CaptureImg.png")));
    ASSERT_TRUE(card.load(out("TovrinCardIMG.png")));
    const bw::Vec2 c = moved->getPosition();
    EXPECT_EQ(capture.at(static_cast<int>(c.x), static_cast<int>(c.y)), bw::Color4B(255, 255, 0, 255))
        << "sticker 1 is pictured although tag 0 is gone";
    // Where the sticker and its close button (red, at its top-right corner) overlap, inside the
    // mask: both pictures show the sticker there, not the button.
    ASSERT_TRUE(close1->getBoundingBox().containsPoint(
        moved->convertToNodeSpace(board->convertToWorldSpace({640.5f, 398.5f}))));
    EXPECT_EQ(capture.at(640, 398), bw::Color4B(255, 255, 0, 255));
    EXPECT_EQ(card.at(640 - 632, 398 - 390), bw::Color4B(255, 255, 0, 255));
    // Shown again on the board afterwards.
    EXPECT_TRUE(close1->isVisible());
}

TEST_F(Board1Test, AnItemTapWhileClosingDoesNothing) {
    PaintView_1* board = openBoard(8);
    tapIcon(3);
    h_.advance(0.1);
    tapNode(board->getDoneButton());
    tapItem(3, 1);
    EXPECT_EQ(panel().getStickerNextTag(), 0);
    EXPECT_TRUE(h_.inputEnabled());
    h_.advance(0.6);
    EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_TRUE(h_.inputEnabled());
    EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
}

// The boards lock input longer after an item (0.6 s, 0.5 s) than its tap pulse runs (0.4 s): an
// arrow tapped during the pulse is dropped, and once the panel pages, the chosen item stays hidden.
TEST_F(Board1Test, OnBothBoardsTheItemLockOutlastsThePulseAndAPagedItemStaysHidden) {
    struct Case {
        BoardOpener::Board kind;
        int mode;
        double lock;
    };
    for (const Case c : {Case{BoardOpener::Board::One, 5, 0.6}, Case{BoardOpener::Board::Two, 4, 0.5}}) {
        SCOPED_TRACE(c.mode);
        opener_ = nullptr;
        ASSERT_NE(open(c.kind, c.mode), nullptr);
        h_.advance(3.1);
        bw::Sprite* chosen = panel().getItem(1, 2);
        tapItem(1, 2);
        ASSERT_EQ(SubTag, 2);
        h_.advance(0.25);
        tapNode(panel().getDownArrow());
        EXPECT_EQ(panel().getPanelPage(), 0) << "still locked";
        h_.advance(c.lock);
        EXPECT_FLOAT_EQ(chosen->getScaleX(), 1.0f) << "the pulse ended at the item's scale";
        tapNode(panel().getDownArrow());
        EXPECT_EQ(panel().getPanelPage(), 1);
        h_.advance(1.0);
        for (int k = 1; k <= 9; ++k)
            EXPECT_FLOAT_EQ(panel().getItem(1, k)->getScaleX(), k >= 6 ? 1.0f : 0.0f) << k;
    }
}

}  // namespace
}  // namespace boardtest
