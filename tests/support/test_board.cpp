/*
 * Plays a decoration board's part towards its parent, which must be a PaintViewParent: picture
 * path first, then the done call.
 */
#include "test_board.h"

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/file_utils.h"
#include "fixtures.h"
#include "paint/PaintViewParent.h"

namespace bwtest {

TestBoard* TestBoard::create() {
    auto* b = new TestBoard();
    return bw::autoreleased(b, b->init());
}

void TestBoard::close(const bw::Color4B& colour) {
    writePng("TovrinCardIMG.png", 16, 16, colour);
    path_ = bw::FileUtils::instance().getWritablePath() + "TovrinCardIMG.png";
    auto* parent = dynamic_cast<PaintViewParent*>(getParent());
    // A wrong parent ends the call here, before the removal is scheduled.
    ASSERT_NE(parent, nullptr);
    parent->SetPaintPhoto(path_);
    parent->PaintDone();
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::RemoveSelf::create()));
}

void TestBoard::handBackAgain() {
    // Needs close() to have set path_, and the board to be still attached, so call it within the
    // 0.5 s before removal.
    auto* parent = dynamic_cast<PaintViewParent*>(getParent());
    ASSERT_NE(parent, nullptr);
    parent->SetPaintPhoto(path_);
    parent->PaintDone();
}

}  // namespace bwtest
