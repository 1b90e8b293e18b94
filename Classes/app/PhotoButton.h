#pragma once
// The photo button of the decorating chores and the coloring screen: a white flash with the camera
// click, then a picture of chosen nodes at the window's size written (PNG with alpha) as
// "CaptureImg.png" (or the caller's name) in the writable folder and handed to the host's gallery.
//
// The nodes are drawn with their own transforms only (their parents' squeeze or scroll does not
// show), in the order given; `shifted` nodes are moved by `shift` while they are drawn and put back
// at once. The texture cache is emptied first, as the photo needs room for its picture. Only a
// written file goes to the gallery: an old picture under the same name is worse than none.
//
//     PhotoButton::flash(cameraFlash);
//     PhotoButton::capture(this, {board, canvas}, {board, canvas}, bw::Vec2(-150, 0));
//     PhotoButton::capture(this, drawn, drawn, bw::Vec2(0, -150));   // every node 150 lower
#include <string>
#include <vector>

#include "engine/geometry.h"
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
    /// saves it as `fileName`, logs "=>%s" with the full path, and calls the gallery with the bare
    /// name when it was written; when it was not, logs "photo not saved: gallery skipped". Returns
    /// whether the file was written.
    static bool capture(bw::Node* layer, const std::vector<bw::Node*>& nodes,
                        const std::vector<bw::Node*>& shifted = {}, const bw::Vec2& shift = bw::Vec2(),
                        const std::string& fileName = kPhotoFile);
    /// The picture of capture() without the gallery: the cache emptied, `nodes` rendered on `layer`
    /// and saved as `fileName`, "=>%s" logged. The decoration boards' capture uses it as it is.
    /// Returns whether the file was written.
    static bool render(bw::Node* layer, const std::vector<bw::Node*>& nodes,
                       const std::vector<bw::Node*>& shifted = {}, const bw::Vec2& shift = bw::Vec2(),
                       const std::string& fileName = kPhotoFile);
};
