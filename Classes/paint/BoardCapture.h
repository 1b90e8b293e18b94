#pragma once
// What both decoration boards do with the finished picture: the frame mask that cuts the
// paper-shaped hole over the canvas, the capture into picture files, the cut to the plate or paper
// shape, the hand-back to the chore that opened the board, and the close that ends it.
//
// A board keeps its own nodes and hands them over in a Parts value:
//
//     BoardCapture::Parts parts{this, canvas_, {designOverlay_}, stickerNextTag_, maskSprite_};
//     BoardCapture::setMasking(maskTexture_, board_, maskSprite_);   // 1.0 s after opening
//     BoardCapture::close(this, parts);                              // done button or back key
//
// Pictures go to the writable folder under fixed names, so each capture replaces the last:
// "CaptureImg.png" (canvas, overlays and stickers at window size), and for the plate and the
// paper (Runningview 1, 2, 4) "FullIMage.png" (the whole board, 1024 x 768) and
// "TovrinCardIMG.png" (the board cut to the mask, at the mask's size), which is then the picture
// handed over.
#include <string>
#include <vector>

#include "engine/render_texture.h"
#include "engine/sprite.h"

class SpriteFloodFill;

class BoardCapture {
  public:
    BoardCapture() = delete;

    /// Seconds from the start of the close to the removal of the board.
    static constexpr float kRemoveDelay = 0.5f;

    /// The nodes of a board that the capture draws and cuts.
    struct Parts {
        bw::Node* board = nullptr;
        SpriteFloodFill* canvas = nullptr;
        /// Drawn over the canvas in this order when visible.
        std::vector<bw::Node*> overlays;
        /// Stickers are the board's children tagged 0 up to this minus 1 (gaps allowed).
        int stickerNextTag = 0;
        /// The plate or paper shape; null where the board has none.
        bw::Sprite* maskSprite = nullptr;
    };

    /// Whether the picture of the activity is cut to the mask (the plate and the papers).
    static bool isMaskedMode(int runningview);

    /// Redraws the frame texture: the board sprite everywhere but a hole where the mask is white.
    static void setMasking(bw::RenderTexture* frame, bw::Sprite* boardSprite, bw::Sprite* maskSprite);

    /// Writes the pictures and hands the one of the mode to the board's parent, when it is a
    /// PaintViewParent: SetPaintPhoto(path) when the picture was written, then PaintDone() in any
    /// case. An input unlock pending on the board runs before the parent is called, so a lock the
    /// parent takes there stands. Returns the path handed over, empty when none was.
    static std::string TakePhotoForParent(const Parts& parts);

    /// Writes "FullIMage.png" (the board without its mask) and "TovrinCardIMG.png" (that picture
    /// multiplied by the mask, at the mask's size) and returns a new sprite of the cut picture, or
    /// null when a picture could not be made. The capture sprite, x and y are not used. `ok` tells
    /// whether "TovrinCardIMG.png" was written.
    static bw::Sprite* maskedSpriteWithSprite(bw::Node* board, bw::Sprite* captureSprite,
                                              bw::Sprite* maskSprite, float x, float y, bool* ok = nullptr);

    /// The close of a board: after 0.2 s it shrinks to nothing in 0.3 s with the close sound (2.0 s),
    /// the capture and hand-back run now, and the board is removed 0.5 s from now.
    static void close(bw::Node* board, const Parts& parts);

    /// Removes the board from its parent with cleanup. An input unlock still pending on the board
    /// runs first, so no lock outlives the board.
    static void RemovePhase(bw::Node* board);

  private:
    static void setCloseButtonsVisible(const Parts& parts, bool visible);
};
