// Opening a board over a chore through the opener helper, and what the boards do with requests
// that the plain close sequence would get wrong.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "board_fixture.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "paint/PaintView_1.h"
#include "paint/PaintView_2.h"
#include "paint/SpriteFloodFill.h"

namespace boardtest {
namespace {

class OpenerTest : public BoardTest {};

// Each case runs on one trace that is cleared at its start, so the counts of exactly one analytics
// event and one open sound hold for that opening alone.
TEST_F(OpenerTest, EachBoardOpensInEachModeWithItsOpenSound) {
    struct Case {
        BoardOpener::Board kind;
        int mode;
        BoardOpener::OpenSound sound;
        const char* className;
        // Expected time of the open sound, in seconds after open(). On the opener it equals the
        // delay passed in, while on the board a delay of 0 still gives 0.5, the moment the growth
        // ends.
        double soundAt;
        bool soundOnBoard;
    };
    const Case cases[] = {
        {BoardOpener::Board::One, 1, {BoardOpener::SoundOn::Board, 0}, "PaintView_1", 0.5, true},
        {BoardOpener::Board::One, 5, {BoardOpener::SoundOn::Opener, 0.5f}, "PaintView_1", 0.5, false},
        {BoardOpener::Board::One, 8, {BoardOpener::SoundOn::Opener, 0.5f}, "PaintView_1", 0.5, false},
        {BoardOpener::Board::Two, 2, {BoardOpener::SoundOn::Opener, 0.1f}, "PaintView_2", 0.1, false},
        {BoardOpener::Board::Two, 4, {BoardOpener::SoundOn::Opener, 0.1f}, "PaintView_2", 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h_.trace().clear();
        // With no opener left, open() has to provide a fresh one, so its calls and children cannot
        // come from the case before.
        opener_ = nullptr;
        const double start = h_.trace().time();
        bw::Node* board = open(c.kind, c.mode, c.sound);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getClassName(), c.className);
        EXPECT_FALSE(opener_->settingPanel->isVisible());
        EXPECT_EQ(board->getParent(), opener_);
        EXPECT_EQ(board->getTag(), POPUP_TAG);
        EXPECT_EQ(board->getLocalZOrder(), POPUP_Z);
        EXPECT_FLOAT_EQ(board->getScaleX(), 0.0f);
        EXPECT_EQ(h_.trace().count("analytics", {{"screen", std::string("brindlewick : ") + c.className}}),
                  1u);
        // The first look, at 0.25 s, falls in the middle of the growth. The second, at 0.55 s,
        // comes just after its end, when the scale must be exactly full.
        h_.advance(0.25);
        EXPECT_GT(board->getScaleX(), 0.0f);
        EXPECT_LT(board->getScaleX(), 1.0f);
        h_.advance(0.3);
        EXPECT_FLOAT_EQ(board->getScaleX(), 1.0f);
        const auto times = soundTimes("pop up Window open.mp3");
        ASSERT_EQ(times.size(), 1u);
        EXPECT_NEAR(times[0] - start, c.soundAt, 0.02);
        // The sound belongs to the node that runs it: the board's ends with the board.
        EXPECT_EQ(board->getNumberOfRunningActions() > 0, c.soundOnBoard);
        // Brings the case to 3.55 s, past the three-second input lock of board one, before the
        // opener and the board on it are removed.
        h_.advance(3.0);
        opener_->removeFromParent();
    }
}

// The whole road in every mode: open, paint with the bucket, decorate, close, picture received.
TEST_F(OpenerTest, EachBoardPaintsDecoratesAndHandsOverInEachMode) {
    struct Case {
        BoardOpener::Board kind;
        int mode;
        int decoration;  // the board's first own section
        // The file handed to the opener: modes 5 and 8 give the whole capture, the other modes the
        // picture cut to shape.
        const char* picture;
    };
    const Case cases[] = {{BoardOpener::Board::One, 1, 4, "TovrinCardIMG.png"},
                          {BoardOpener::Board::One, 5, 4, "CaptureImg.png"},
                          {BoardOpener::Board::One, 8, 4, "CaptureImg.png"},
                          {BoardOpener::Board::Two, 2, 4, "TovrinCardIMG.png"},
                          {BoardOpener::Board::Two, 4, 4, "TovrinCardIMG.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        opener_ = nullptr;
        // The cast to the shared base lets the same steps drive both kinds of board.
        auto* board = dynamic_cast<DecorationBoard*>(open(c.kind, c.mode));
        ASSERT_NE(board, nullptr);
        // Long enough for board one's three-second lock; board two would accept touches after one
        // second.
        h_.advance(3.1);
        tapIcon(2);
        h_.advance(0.65);
        tapItem(2, 3);  // palette entry 3: (136, 98, 0)
        h_.advance(0.65);
        SpriteFloodFill* canvas = board->getCanvas();
        // Aims at the centre of a pixel in the middle of the picture, low down. A width of 24
        // gives x = 12.5 and y = 2.5, which the casts below turn into column 12, row 2.
        const bw::Vec2 inPicture(canvas->getPictureWidth() / 2.0f + 0.5f, 2.5f);
        // The conversion takes in the opener's squeeze, so the finger lands on the pixel whose
        // colour is read back afterwards.
        const bw::Vec2 at = canvas->convertToWorldSpace(inPicture);
        h_.tap(at.x, at.y);
        EXPECT_EQ(canvas->getWorkColor(static_cast<int>(inPicture.x), static_cast<int>(inPicture.y)),
                  bw::Color4B(136, 98, 0, 255));
        tapIcon(c.decoration);
        h_.advance(0.65);
        tapItem(c.decoration, 1);
        h_.advance(0.65);
        EXPECT_EQ(sounds("Sparkle For Pattern Design.mp3"), 1u);
        tapNode(board->getDoneButton());
        EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
        EXPECT_EQ(opener_->photoPath, bw::FileUtils::instance().getWritablePath() + c.picture);
        EXPECT_TRUE(opener_->photoExisted);
        h_.advance(0.6);
        EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
        opener_->removeFromParent();
        // Without this the sparkle sound of one case would be counted again in the next, which
        // expects exactly one.
        h_.trace().clear();
    }
}

// Mode 3 has no board of either kind. open() then returns null and the opener gets PaintDone
// without SetPaintPhoto, so the chore carries on with no picture.
TEST_F(OpenerTest, ABoardThatCannotBeMadeLetsTheChoreGoOn) {
    for (auto kind : {BoardOpener::Board::One, BoardOpener::Board::Two}) {
        opener_ = nullptr;
        EXPECT_EQ(open(kind, 3), nullptr);
        EXPECT_EQ(opener_->calls, (std::vector<std::string>{"PaintDone"}));
        EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
        opener_->removeFromParent();
    }
    // create() takes no mode and reads this global instead, so a second unsupported value is set
    // directly.
    Runningview = 6;
    EXPECT_EQ(PaintView_1::create(), nullptr);
    EXPECT_EQ(PaintView_2::create(), nullptr);
    // This message comes from the open() calls in the loop above, where the mode was 3, and not
    // from the two create() calls with 6.
    EXPECT_GE(h_.trace().count("log", {{"text", "PaintView_1: no board for Runningview 3"}}), 1u);
}

TEST_F(OpenerTest, BoardOneLocksThreeSecondsAndTakesTheBackKeyFromOneSecond) {
    auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, 8));
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(h_.inputEnabled());
    h_.advance(2.9);
    EXPECT_FALSE(h_.inputEnabled());
    // The back key, pressed while the lock still holds, must do nothing.
    h_.key(6);
    EXPECT_TRUE(opener_->calls.empty());
    h_.advance(0.2);
    EXPECT_TRUE(h_.inputEnabled());
    EXPECT_EQ(sounds("Hey kids it's painitng time.mp3"), 1u);
    // A key other than the back key must not close the board, even with input on.
    h_.key(5);
    EXPECT_TRUE(opener_->calls.empty());
    // Input is on again by the time the key call returns, so the brief lock can't be seen in the
    // state. Counting the "off" events before and after shows that it happened.
    const size_t locks = h_.trace().count("input", {{"enabled", false}});
    h_.key(6);
    EXPECT_EQ(h_.trace().count("input", {{"enabled", false}}), locks + 1) << "the back key locks input";
    EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
    // The lock ends with the hand-back, so that one the opener takes there would stand; this
    // opener takes none.
    EXPECT_TRUE(h_.inputEnabled());
    // Still within the half-second close: input must not have gone off again after the hand-back.
    h_.advance(0.45);
    EXPECT_TRUE(h_.inputEnabled());
}

TEST_F(OpenerTest, BoardTwoLocksOneSecondWithoutAVoice) {
    auto* board =
        dynamic_cast<PaintView_2*>(open(BoardOpener::Board::Two, 4, {BoardOpener::SoundOn::Opener, 0.1f}));
    ASSERT_NE(board, nullptr);
    h_.advance(0.9);
    EXPECT_FALSE(h_.inputEnabled());
    h_.advance(0.2);
    EXPECT_TRUE(h_.inputEnabled());
    // Only the open sound has played: no voice greets the child.
    EXPECT_EQ(h_.trace().count("sound"), 1u);
    // newImage() gives an image the caller owns. Its rows count from the top while design points
    // count from the bottom, so y = 392 is read at row 767 - 392 = 375.
    std::unique_ptr<bw::Image> image(board->getMaskTexture()->newImage());
    EXPECT_EQ(image->getPixel(642, 767 - 392).a, 0) << "the paper's hole";
    EXPECT_EQ(image->getPixel(590, 767 - 360), bw::Color4B(0, 0, 200, 255));
}

// Requests that the close sequence alone would act on twice, or badly.
TEST_F(OpenerTest, ABoardClosesOnceAndIgnoresInputWhileClosing) {
    struct Case {
        const char* name;
        std::function<void(PaintView_1*)> second;
    };
    const Case cases[] = {
        {"done then back key", [this](PaintView_1*) { h_.key(6); }},
        {"done then done after its pulse",
         [this](PaintView_1* b) {
             // At 0.42 s the board is still shrinking and is removed only at 0.5 s, so the button
             // can still be tapped.
             h_.advance(0.42);
             tapNode(b->getDoneButton());
         }},
        {"done then a tap elsewhere",
         [this](PaintView_1*) {
             tapBoard({300, 300});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener_ = nullptr;
        auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, 8));
        h_.advance(3.1);
        tapNode(board->getDoneButton());
        ASSERT_TRUE(board->isClosing());
        c.second(board);
        // Leaves time for a wrongly started second close to show itself: its sound would come
        // within 0.25 s of the second request and raise the count below.
        h_.advance(0.6);
        EXPECT_EQ(opener_->calls, (std::vector<std::string>{"SetPaintPhoto", "PaintDone"}));
        // The trace is not cleared between cases, so the closes add up. The address difference is
        // the case's index: the third case has index 2 and expects 3 sounds. This needs c to be a
        // reference into the array.
        EXPECT_EQ(sounds("pop up Window close.mp3"), 1u + (&c - cases));
        EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
        EXPECT_TRUE(h_.inputEnabled());
        opener_->removeFromParent();
    }
}

// The lock asked for here would last until 0.8 s, but the board is removed at 0.5 s. At 0.55 s
// input must already be on, or the chore would be left without touches.
TEST_F(OpenerTest, ALockPendingOnTheBoardEndsWithIt) {
    auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, 8));
    h_.advance(3.1);
    tapNode(board->getDoneButton());
    board->SetTouchWithDuration(0.8f);  // what an item tap during the close would have left
    h_.advance(0.55);
    EXPECT_EQ(opener_->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_TRUE(h_.inputEnabled());
}

TEST_F(OpenerTest, APictureThatCannotBeWrittenIsNotHandedOver) {
    struct Case {
        int mode;
        const char* blocked;
    };
    for (const Case& c : {Case{1, "TovrinCardIMG.png"}, Case{8, "CaptureImg.png"}}) {
        SCOPED_TRACE(c.mode);
        opener_ = nullptr;
        const std::string path = bw::FileUtils::instance().getWritablePath() + c.blocked;
        // Clears a plain file of that name, such as the CaptureImg.png that the mode 1 case
        // writes; a folder can't be created below an existing file.
        std::filesystem::remove(path);
        // The inner folder keeps the blocking one from being empty, so a plain remove can't clear
        // it out of the way of the write.
        std::filesystem::create_directories(path + "/keep");  // a folder where the file should go
        auto* board = dynamic_cast<PaintView_1*>(open(BoardOpener::Board::One, c.mode));
        h_.advance(3.1);
        tapNode(board->getDoneButton());
        // PaintDone must still come, since the chore waits for it; only the photo is left out.
        EXPECT_EQ(opener_->calls, (std::vector<std::string>{"PaintDone"}));
        EXPECT_GE(h_.trace().count("log", {{"text", "decoration board: the picture " + path +
                                                        " could not be written; nothing handed over"}}),
                  1u);
        h_.advance(0.6);
        // The folder isn't empty, so it takes remove_all to free the path again.
        std::filesystem::remove_all(path);
        opener_->removeFromParent();
    }
}

}  // namespace
}  // namespace boardtest
