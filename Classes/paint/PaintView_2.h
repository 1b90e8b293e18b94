#pragma once
// Decoration board 2: the painting board that dish washing view 2 (the kitchen-wall picture,
// Runningview 2) and the fridge (the fridge-door picture, 4) open as a popup child. The twin of
// PaintView_1 with six sections (brush, bucket, stickers, titles, designs, frames) whose seven
// icons lie on two icon pages, and a title, a design and a frame that can show together. The
// picture is cut to the paper ("Drawpaper.png") and handed back through PaintViewParent.
//
//     Runningview = 2;
//     BoardOpener::open(this, this, settingPanel_, BoardOpener::Board::Two, {BoardOpener::SoundOn::Opener,
//     0.1f});
#include <memory>
#include <string>
#include <vector>

#include "paint/DecorationBoard.h"

class PaintView_2 : public DecorationBoard {
  public:
    /// Sticker tags index a table of this many touch points; no sticker is placed beyond it.
    static constexpr int kStickerTouchPoints = 1000000;
    /// Sections: the stickers, and the board's own titles, designs and frames.
    static constexpr int kStickers = 3;
    static constexpr int kTitles = 4;
    static constexpr int kDesigns = 5;
    static constexpr int kFrames = 6;

    /// A new autoreleased board for Runningview 2 or 4, or null for any other value or when it
    /// cannot be made (the board holds an 8 MB table of sticker touch points).
    static PaintView_2* create();
    static bw::Scene* createScene();
    bool init() override;
    std::string getClassName() const override { return "PaintView_2"; }

    /// 1.0 s after opening: the frame mask; no opening voice.
    void Start_Vocal() override;

    // State, for tests
    int getSelectedDesign() const { return selectedDesign_; }
    int getSelectedTitle() const { return selectedTitle_; }
    int getSelectedFrame() const { return selectedFrame_; }
    bw::Sprite* getDesignOverlay() const { return designOverlay_; }
    bw::Sprite* getTitleOverlay() const { return titleOverlay_; }
    bw::Sprite* getFrameOverlay() const { return frameOverlay_; }
    bw::Sprite* getIconUpArrow() const { return iconUpArrow_; }
    bw::Sprite* getIconDownArrow() const { return iconDownArrow_; }
    /// The latest touch in the sticker's own space, by tag; (0, 0) outside the table.
    bw::Vec2 getStickerTouchPoint(int tag) const;

  protected:
    PaintView_2() = default;

    BoardCapture::Parts captureParts() const override;
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void sectionChosen(int section) override;
    void itemChosen(int section, int k) override;

  private:
    /// The overlay and selection of a board section (4 titles, 5 designs, 6 frames).
    bw::Sprite* overlayOf(int section) const;
    int& selectionOf(int section);
    /// Item k of a board section chosen: its overlay shows, or goes off when it already shows.
    void chooseOverlay(int section, int k);
    /// The icon column's down arrow, else its up arrow; true when one turned the icon page.
    bool tapIconArrow(const bw::Vec2& p);

    std::unique_ptr<bw::Vec2[]> stickerTouchPoints_;
    bw::Sprite* designOverlay_ = nullptr;
    bw::Sprite* titleOverlay_ = nullptr;
    bw::Sprite* frameOverlay_ = nullptr;
    bw::Sprite* iconUpArrow_ = nullptr;
    bw::Sprite* iconDownArrow_ = nullptr;
    int selectedDesign_ = 0;
    int selectedTitle_ = 0;
    int selectedFrame_ = 0;
};
