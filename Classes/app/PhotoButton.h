#pragma once
// The photo button of the painting chores: a white flash with the camera click, then a picture of
// chosen nodes at the window's size written as "CaptureImg.png" and handed to the host's gallery.
//
// The nodes are drawn with their own transforms only (their parents' squeeze or scroll does not
// show), in the order given; `shifted` nodes are moved by `shiftX` while they are drawn and put
// back at once. The texture cache is emptied first, as the photo needs room for its picture.
// Only a written file goes to the gallery: an old picture under the same name is worse than none.
//
//     PhotoButton::flash(cameraFlash);
//     PhotoButton::capture(this, {board, canvas}, {board, canvas}, -150);
#include <string>
#include <vector>

#include "engine/node.h"

class PhotoButton {
  public:
    PhotoButton() = delete;

    /// The picture file in the writable folder.
    static constexpr const char* kPhotoFile = "CaptureImg.png";

    /// The flash: a fade to full opacity in 0.05 s, then the camera click (0.56 s) with a fade back
    /// to 0 in 0.05 s.
    static void flash(bw::Node* flashSprite);
    /// Renders `nodes` into a window-sized render texture on `layer` (z -1000, removed afterwards),
    /// saves it, logs "=>%s" with the full path, and calls the gallery when it was written; when it
    /// was not, logs "photo not saved: gallery skipped". Returns whether the file was written.
    static bool capture(bw::Node* layer, const std::vector<bw::Node*>& nodes,
                        const std::vector<bw::Node*>& shifted = {}, float shiftX = 0);
};
