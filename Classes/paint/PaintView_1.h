#pragma once
// Decoration board 1: the painting board that the dinner table (a plate, Runningview 1), ironing
// view 3 (the cupboard-door paper, 5) and the living room (the framed picture, 8) open as a popup
// child. The child paints the canvas with brush or bucket, places stickers and lays one design
// over the picture; the done button or the back key closes the board, which hands the picture to
// the chore through PaintViewParent (see DecorationBoard and BoardCapture).
//
//     Runningview = 1;
//     SelectedPlate = 2;
//     BoardOpener::open(this, this, settingPanel_, BoardOpener::Board::One, {BoardOpener::SoundOn::Board,
//     0});
#include <string>
#include <vector>

#include "paint/DecorationBoard.h"

class PaintView_1 : public DecorationBoard {
  public:
    /// The board's own section: the designs.
    static constexpr int kDesigns = 4;

    /// A new autoreleased board for Runningview (1, 5 or 8), or null for any other value or
    /// when it cannot be made.
    static PaintView_1* create();
    /// A scene holding a new board (nothing shows a board as a scene).
    static bw::Scene* createScene();
    bool init() override;
    std::string getClassName() const override { return "PaintView_1"; }

    /// 1.0 s after opening: the frame mask (dinner and ironing) and the opening voice.
    void Start_Vocal() override;

    // State, for tests
    int getMode() const { return mode_; }
    int getSelectedDesign() const { return selectedDesign_; }
    bw::Sprite* getDesignOverlay() const { return designOverlay_; }
    bw::Sprite* getTopFrame() const { return topFrame_; }
    bw::Sprite* getPlateLine() const { return plateLine_; }

  protected:
    PaintView_1() = default;

    BoardCapture::Parts captureParts() const override;
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void sectionChosen(int section) override;
    void itemChosen(int section, int k) override;

  private:
    /// The design file of item k in the board's mode.
    std::string designFile(int k) const;
    /// Design item k chosen: shown, or taken off when it already shows.
    void chooseDesign(int k);

    int mode_ = 0;
    bw::Sprite* plateLine_ = nullptr;
    bw::Sprite* designOverlay_ = nullptr;
    bw::Sprite* topFrame_ = nullptr;
    int selectedDesign_ = 0;
};
