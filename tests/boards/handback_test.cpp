// The hand-back: the frame mask, the capture into picture files, the cut to the plate's shape and
// the calls on the opener, through the close of a board.
#include <filesystem>
#include <memory>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "board_fixture.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "paint/PaintView_1.h"
#include "paint/SpriteFloodFill.h"

namespace boardtest {
namespace {

const bw::Color4B kLeft(200, 150, 100, 255);
const bw::Color4B kRight(100, 200, 150, 255);
const bw::Color4B kClear(0, 0, 0, 0);

bool inEllipse(int x, int y) {
    const float dx = (x + 0.5f - 12) / 12, dy = (y + 0.5f - 10) / 10;
    return dx * dx + dy * dy <= 1;
}

std::string out(const std::string& name) {
    return bw::FileUtils::instance().getWritablePath() + name;
}

class HandBackTest : public BoardTest {
  protected:
    PaintView_1* dinner() {
        auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, 1));
        EXPECT_NE(board, nullptr);
        return board;
    }
    // The plate pixel that shows at a point of the mask's picture: the mask (24 x 20) is centred
    // on (644, 400), the plate's canvas starts at (410, 305).
    static bw::Color4B plateUnderMask(int x, const bw::Color4B& right) {
        const int column = 632 + x - 410;
        if (column == 233) return {0, 0, 0, 255};
        return column < 233 ? kLeft : right;
    }
    void expectCard(const bw::Color4B& right) {
        Picture card;
        ASSERT_TRUE(card.load(out("TovrinCardIMG.png")));
        ASSERT_EQ(card.width, 24);
        ASSERT_EQ(card.height, 20);
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) {
                const bw::Color4B want = inEllipse(x, y) ? plateUnderMask(x, right) : kClear;
                if (!(card.at(x, y) == want) && wrong++ < 5)
                    ADD_FAILURE() << "card pixel " << x << "," << y << " is "
                                  << testing::PrintToString(card.at(x, y)) << ", wants "
                                  << testing::PrintToString(want);
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(HandBackTest, TheFrameMaskCutsTheHoleAtOneSecond) {
    PaintView_1* board = dinner();
    ASSERT_NE(board->getMaskTexture(), nullptr);
    h_.advance(0.9);
    {
        std::unique_ptr<bw::Image> image(board->getMaskTexture()->newImage());
        EXPECT_EQ(image->getPixel(644, 768 - 1 - 400).a, 0) << "nothing drawn before 1.0 s";
    }
    h_.advance(0.2);
    std::unique_ptr<bw::Image> image(board->getMaskTexture()->newImage());
    // The board sprite (0, 0, 200) everywhere it lies, but a hole where the mask is white.
    const auto at = [&](int x, int y) { return image->getPixel(x, 767 - y); };
    EXPECT_EQ(at(644, 400), kClear);
    EXPECT_EQ(at(600, 360), bw::Color4B(0, 0, 200, 255));
    EXPECT_EQ(at(633, 391), bw::Color4B(0, 0, 200, 255)) << "the mask's corner lies outside its ellipse";
    EXPECT_EQ(at(100, 100), kClear) << "no board there";
    EXPECT_EQ(sounds("Let's design the plates.mp3"), 1u);
}

TEST_F(HandBackTest, TheDoneButtonWritesThePicturesAndHandsOverOnce) {
    PaintView_1* board = dinner();
    h_.advance(3.1);
    ASSERT_TRUE(h_.inputEnabled());
    // The bucket with palette item 4 (253, 80, 80), then a tap on the plate's right area. The
    // opener squeezes the board: the fill lands under the finger, not at the board's point.
    tapIcon(2);
    tapItem(2, 4);
    h_.advance(0.7);
    const bw::Color4B kFill(253, 80, 80, 255);
    tapBoard({660, 350});
    EXPECT_EQ(board->getCanvas()->getWorkColor(250, 45), kFill);
    EXPECT_EQ(board->getCanvas()->getWorkColor(100, 45), kLeft);
    EXPECT_EQ(h_.trace().count("log", {{"text", "Vec2(660,350)"}}), 1u);
    const double closedAt = h_.trace().time();
    tapNode(board->getDoneButton());

    // In the handler: three pictures, the card handed over while it exists, then PaintDone.
    EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
    EXPECT_EQ(opener_->photoPath, out("TovrinCardIMG.png"));
    EXPECT_TRUE(opener_->photoExisted);
    EXPECT_NEAR(opener_->photoTime, closedAt, 0.02);
    Picture capture, full;
    ASSERT_TRUE(capture.load(out("CaptureImg.png")));
    EXPECT_EQ(capture.width, 1024);
    EXPECT_EQ(capture.height, 768);
    EXPECT_EQ(capture.at(420, 310), kLeft);
    EXPECT_EQ(capture.at(660, 310), kFill);
    EXPECT_EQ(capture.at(600, 600), kClear) << "the capture holds the canvas, not the board";
    ASSERT_TRUE(full.load(out("FullIMage.png")));
    EXPECT_EQ(full.width, 1024);
    EXPECT_EQ(full.at(600, 360), bw::Color4B(0, 0, 200, 255)) << "the frame mask around the hole";
    expectCard(kFill);
    EXPECT_EQ(h_.trace().count("log", {{"text", "=>" + out("CaptureImg.png")}}), 1u);

    // The close: shrinks from 0.2 s to 0.5 s with the close sound, removed at 0.5 s.
    h_.advance(0.15);
    EXPECT_FLOAT_EQ(board->getScaleX(), 1.0f);
    EXPECT_EQ(sounds("pop up Window close.mp3"), 0u);
    h_.advance(0.1);
    EXPECT_EQ(sounds("pop up Window close.mp3"), 1u);
    EXPECT_LT(board->getScaleX(), 1.0f);
    EXPECT_NE(opener_->getChildByTag(POPUP_TAG), nullptr);
    h_.advance(0.3);
    EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_EQ(opener_->calls.size(), 2u);
}

TEST_F(HandBackTest, TheCutIsMadeAtFullHeightUnderTheBannerSqueeze) {
    PaintView_1* board = dinner();
    h_.scene()->setScaleY(0.92f);
    h_.advance(3.1);
    tapNode(board->getDoneButton());
    EXPECT_FLOAT_EQ(h_.scene()->getScaleY(), 0.92f);
    expectCard(kRight);
    Picture full;
    ASSERT_TRUE(full.load(out("FullIMage.png")));
    EXPECT_EQ(full.height, 768);
}

TEST_F(HandBackTest, IroningAndLivingRoomHandOverTheWholeCapture) {
    for (int mode : {5, 8}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove_all(bw::FileUtils::instance().getWritablePath());
        std::filesystem::create_directories(bw::FileUtils::instance().getWritablePath());
        opener_ = nullptr;
        auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, mode));
        ASSERT_NE(board, nullptr);
        h_.advance(3.1);
        tapNode(board->getDoneButton());
        EXPECT_EQ(writtenFiles(), (std::vector<std::string>{"CaptureImg.png"}));
        EXPECT_EQ(opener_->photoPath, out("CaptureImg.png"));
        EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
        h_.advance(0.6);
        opener_->removeFromParent();
    }
}

}  // namespace
}  // namespace boardtest
