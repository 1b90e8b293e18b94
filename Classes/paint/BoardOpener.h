#pragma once
// Opening a decoration board over a chore, written once for the five chores that do it.
//
//     // dinner: the open sound plays on the board once it has grown
//     BoardOpener::open(this, this, setting_panel_, BoardOpener::Board::One,
//                       {BoardOpener::SoundOn::Board, 0.0f});
//     // dish washing: the chore itself plays it after 0.1 s
//     BoardOpener::open(this, this, settingPanel_, BoardOpener::Board::Two,
//                       {BoardOpener::SoundOn::Opener, 0.1f});
//
// The board reads `Runningview` to choose its content, closes itself, hands the picture to the
// opener through PaintViewParent and removes itself 0.5 s after its close began.
#include <functional>

#include "engine/node.h"

class PaintViewParent;

class BoardOpener {
  public:
    BoardOpener() = delete;

    enum class Board { One, Two };
    /// Which node plays "pop up Window open.mp3" (0.4 s).
    enum class SoundOn {
        Board,  ///< the board, right after its 0.5 s growth (`delay` ignored)
        Opener  ///< the opener, after `delay` seconds
    };
    struct OpenSound {
        SoundOn on = SoundOn::Board;
        float delay = 0.0f;
    };

    /// Hides `settingPanel` (when given), makes the board and adds it to `opener` at POPUP_Z with
    /// POPUP_TAG, at scale 0 growing to 1 in 0.5 s, with the open sound where `sound` says.
    /// A board that cannot be made is logged and `parent` gets PaintDone() at once, alone; nothing
    /// is added. Returns the board, or null.
    static bw::Node* open(bw::Node* opener, PaintViewParent* parent, bw::Node* settingPanel, Board board,
                          OpenSound sound);

    /// The hand-backs an opener still expects: one per board it opened. A board that hands back
    /// twice, or a hand-back with no board open, would run the opener's next step again; the
    /// opener counts each open (before open(), which may hand back at once) and takes each
    /// hand-back only while one is owed.
    ///
    ///     void OpenPaint() { handBacks_.opened(); BoardOpener::open(this, this, ...); }
    ///     void PaintDone() override { if (!handBacks_.take("PaintDone")) return; ... }
    class HandBacks {
      public:
        void opened() { ++owed_; }
        /// Whether a hand-back is owed, without taking it (for SetPaintPhoto).
        bool owed(const char* what) const;
        /// Takes one owed hand-back; false, with a log line naming `what`, when none is owed.
        bool take(const char* what);

      private:
        int owed_ = 0;
    };

    /// Makes a new autoreleased board of the kind, or null. The game's boards by default; a test
    /// may put its own in place (an empty function restores the default).
    using Factory = std::function<bw::Node*(Board)>;
    static void setFactory(Factory factory);
    static bw::Node* makeBoard(Board board);
};
