/*
 * Puts a decoration board over a chore and counts the hand-backs that chore is still owed. Opening
 * hides the settings panel, gets a board from the installed factory or the default one, and adds
 * it at scale 0 to grow. The factory is shared by the whole program, while each HandBacks keeps
 * its own count.
 */
#include "paint/BoardOpener.h"

#include <utility>

#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "engine/actions.h"
#include "engine/trace.h"
#include "paint/PaintViewParent.h"
#include "paint/PaintView_1.h"
#include "paint/PaintView_2.h"

namespace {

const char* const kOpenSound = "pop up Window open.mp3";
constexpr float kOpenSoundSeconds = 0.4f;
constexpr float kGrowSeconds = 0.5f;

// Built on first use and empty until set, which makeBoard takes as the default boards.
BoardOpener::Factory& factory() {
    static BoardOpener::Factory f;
    return f;
}

// The game's boards; each reads Runningview and gives null where it has no content.
bw::Node* defaultBoard(BoardOpener::Board board) {
    if (board == BoardOpener::Board::One) return PaintView_1::create();
    return PaintView_2::create();
}

}  // namespace

void BoardOpener::setFactory(Factory f) {
    factory() = std::move(f);
}

bool BoardOpener::HandBacks::owed(const char* what) const {
    if (owed_ > 0) return true;
    bw::logf("%s with no decoration board open: ignored", what);
    return false;
}

bool BoardOpener::HandBacks::take(const char* what) {
    // Checking before the decrement keeps the count from going below zero: after one opened(), the
    // first take gives true and a second gives false.
    if (!owed(what)) return false;
    --owed_;
    return true;
}

bw::Node* BoardOpener::makeBoard(Board board) {
    return factory() ? factory()(board) : defaultBoard(board);
}

bw::Node* BoardOpener::open(bw::Node* opener, PaintViewParent* parent, bw::Node* settingPanel, Board board,
                            OpenSound sound) {
    if (settingPanel) settingPanel->setVisible(false);
    if (sound.on == SoundOn::Opener) {
        opener->runAction(bw::Sequence::create(bw::DelayTime::create(sound.delay),
                                               SoundAction::create(kOpenSound, kOpenSoundSeconds, 0)));
    }
    bw::Node* made = makeBoard(board);
    if (!made) {
        bw::logf("decoration board %d could not be made: going on without it", board == Board::One ? 1 : 2);
        // Runs before open returns, so the parent's next step may already have begun when the
        // caller gets null.
        if (parent) parent->PaintDone();
        return nullptr;
    }
    opener->addChild(made, POPUP_Z);
    made->setScale(0.0f);
    if (sound.on == SoundOn::Board) {
        made->runAction(bw::Sequence::create(bw::ScaleTo::create(kGrowSeconds, 1.0f),
                                             SoundAction::create(kOpenSound, kOpenSoundSeconds, 0)));
    } else {
        made->runAction(bw::ScaleTo::create(kGrowSeconds, 1.0f));
    }
    made->setTag(POPUP_TAG);
    return made;
}
