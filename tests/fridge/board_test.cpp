// The drawing paper and the board: the shifted drop rectangle, the paper hung in the move, the
// picture read afresh, one hand-back per board, and a board that cannot be made.
#include "app/ChoreKit.h"
#include "app/HintAnimation.h"
#include "app/SceneProtocol.h"
#include "engine/texture_cache.h"
#include "fridge_fixture.h"
#include "paint/BoardOpener.h"
#include "screens/SettingPanel.h"

namespace fridge_test {
namespace {

class BoardTest : public FridgeTest {
  protected:
    void toPaper() {
        run();
        toClosedDoor();
    }
};

TEST_F(BoardTest, ThePaperHangsInTheMoveAndShowsThePictureReadAfresh) {
    // An older picture of the same name in the cache must not be shown.
    writePng("TovrinCardIMG.png", 16, 16, bw::Color4B(0, 0, 255, 255));
    bw::TextureCache::getInstance().addImage(bw::FileUtils::instance().getWritablePath() +
                                             "TovrinCardIMG.png");
    toPaper();
    const auto& p = f->paper();
    EXPECT_EQ(p.draw_paper->getPosition(), bw::Vec2(396, 266));
    downOn(p.draw_paper);
    h.frames(10);
    EXPECT_EQ(p.paper_grabbed, 1);
    EXPECT_FLOAT_EQ(p.draw_paper->getScale(), 0.35f);
    // x 760 lies in the rectangle before its shift: not yet on the door.
    moveTo(bw::Vec2(760, 404));
    EXPECT_EQ(p.paper_grabbed, 1);
    EXPECT_EQ(p.draw_paper->getPosition(), bw::Vec2(760, 454));
    moveTo(bw::Vec2(866, 404));
    EXPECT_EQ(p.paper_grabbed, 0);
    EXPECT_EQ(p.draw_paper->getOpacity(), 254);
    moveTo(bw::Vec2(500, 300));
    upAt(bw::Vec2(500, 300));
    h.advance(0.6);
    EXPECT_EQ(p.draw_paper->getPosition(), bw::Vec2(856, 402)) << "the finger's way does not move it";
    EXPECT_EQ(board(), nullptr);
    h.advance(0.45);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLocalZOrder(), POPUP_Z);
    EXPECT_FLOAT_EQ(p.paper_tape->getScaleX(), 1);

    finishBoard(bw::Color4B(255, 0, 0, 255));
    const std::vector<uint8_t>& px = p.draw_paper->getTexture()->getUploadedData();
    ASSERT_GE(px.size(), 4u);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0) << "the new picture, not the cached one";
    EXPECT_FLOAT_EQ(p.draw_paper->getScale(), 0.35f);
    EXPECT_EQ(board(), nullptr);
    h.advance(1.0);
    EXPECT_EQ(f->letters().abc_button->getPosition(), bw::Vec2(396, 266));
    EXPECT_TRUE(f->getSettingPanel()->isVisible());
}

TEST_F(BoardTest, ASecondHandBackIsIgnored) {
    toPaper();
    hangPaper();
    TestBoard* b = board();
    ASSERT_NE(b, nullptr);
    b->close(bw::Color4B(0, 255, 0, 255));
    const unsigned actions = f->letters().abc_button->getNumberOfRunningActions();
    b->handBackAgain();
    EXPECT_EQ(f->letters().abc_button->getNumberOfRunningActions(), actions);
    EXPECT_EQ(logs("PaintDone with no decoration board open: ignored"), 1u);
}

TEST_F(BoardTest, ABoardThatCannotBeMadeIsLoggedAndTheLettersCome) {
    BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return nullptr; });
    toPaper();
    hangPaper();
    EXPECT_EQ(board(), nullptr);
    EXPECT_EQ(logs("decoration board 2 could not be made: going on without it"), 1u);
    h.advance(1.0);
    EXPECT_EQ(f->letters().abc_button->getPosition(), bw::Vec2(396, 266));
    openLetters();
    EXPECT_EQ(f->letters().abc_layer_open, 1);
}

}  // namespace
}  // namespace fridge_test
