#pragma once
// What the two decoration boards (PaintView_1, PaintView_2) have in common: a popup layer over
// the chore that opened it, with a canvas seen through the hole of a frame mask, a done button, a
// back key, the latched cheer voice, and a close that captures the picture, hands it to the chore
// and removes the board.
//
// A board closes once: the first close request (done button or back key) wins, and from then on
// the board takes no touch and no key, so nothing can lock input past its removal.
//
//     class PaintView_1 : public DecorationBoard { ... };
//     board->closeBoard();       // the done button
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "paint/BoardCapture.h"
#include "paint/PaintPanel.h"

class SpriteFloodFill;

class DecorationBoard : public bw::Layer {
  public:
    // Scene protocol
    /// Input off for `seconds`; a pending unlock of the board keeps its earlier deadline.
    void SetTouchWithDuration(float seconds);
    void Touch_Enable();
    void Touch_Disable();
    /// Registers the board's keyboard listener; scheduled 1.0 s after the initialiser.
    void EnabledKeyBack();
    /// The back key (code 6) locks input for 0.4 s and closes the board; other keys do nothing.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);

    /// One cheer while the latch is set; the latch comes back 1.5 s later (sound_mange).
    void sound_vocal();
    void sound_mange() { cheerLatch_ = true; }

    // Hand-back
    /// Redraws the frame mask: the board sprite with a hole where the mask sprite is white.
    void setMasking();
    /// Writes the pictures and hands the picture of the mode to the opener.
    void TakePhotoForParent();
    /// The cut picture ("FullIMage.png", "TovrinCardIMG.png"); see BoardCapture.
    bw::Sprite* maskedSpriteWithSprite(bw::Sprite* captureSprite, bw::Sprite* maskSprite, float x, float y);
    /// Removes the board from its parent with cleanup.
    void RemovePhase();
    /// Starts the close once: shrink from 0.2 s to 0.5 s with the close sound, capture and hand
    /// back now, removal at 0.5 s. Later requests are ignored.
    void closeBoard();
    bool isClosing() const { return closing_; }

    // State, for the chores' tests and the boards' own
    SpriteFloodFill* getCanvas() const { return canvas_; }
    bw::Sprite* getBoardSprite() const { return board_; }
    bw::Sprite* getDoneButton() const { return doneButton_; }
    bw::Sprite* getBackdrop() const { return backdrop_; }
    bw::Sprite* getMaskSprite() const { return maskSprite_; }
    bw::RenderTexture* getMaskTexture() const { return maskTexture_; }
    bw::ParticleSystem* getSparkles() const { return sparkles_; }
    const bw::Vec2& getTouchPoint() const { return touchPoint_; }
    bool isCheerLatchSet() const { return cheerLatch_; }
    PaintPanel& getPanel() { return panel_; }
    const PaintPanel& getPanel() const { return panel_; }

  protected:
    DecorationBoard() = default;

    /// Analytics, promotion calls, the opening lock and the board's timers (Start_Vocal and
    /// EnabledKeyBack at 1.0 s); the backdrop at the window centre.
    bool initBoard(const std::string& screenName, float lockSeconds);
    /// The canvas over `pictureFile`, set up with the two names, scaled and placed, at z 5, with the
    /// rainbow brush of `brushSize` on.
    void addCanvas(const std::string& pictureFile, const std::string& backgroundFile,
                   const std::string& itemFile, float scale, const bw::Vec2& position, float brushSize);
    /// The frame texture (window size, window centre, z 8) and the mask sprite (z -10, hole blend).
    void addMask(const std::string& maskFile, const bw::Vec2& position, float scale);
    /// The paint panel with the screen's values; the board's own sections go to the two hooks.
    void buildPanel(PaintScreen screen);
    /// The all-at-once touch listener; closing boards take no touches.
    void addTouchListener();

    /// What the capture draws and cuts.
    virtual BoardCapture::Parts captureParts() const = 0;
    virtual void Start_Vocal() = 0;
    virtual void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) = 0;
    /// A held sticker turns, scales and moves.
    virtual void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event);
    /// The item under the finger tinted, the bucket fill under the finger, the sticker let go and
    /// the touch logged.
    virtual void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event);
    /// A section of the board's own (4 and up) was chosen; the panel did the common steps.
    virtual void sectionChosen(int section) = 0;
    /// Item k of a section of the board's own was chosen.
    virtual void itemChosen(int section, int k) = 0;

    /// The touch in the board's space.
    bw::Vec2 boardPoint(const bw::Touch* touch) const;
    /// Whether the done button takes this tap (its box holds the point, no pulse running); if so
    /// it clicks, pulses and the board closes.
    bool doneButtonTapped(const bw::Vec2& point);

    bw::ParticleSystem* sparkles_ = nullptr;
    bw::Vec2 touchPoint_;
    bw::Sprite* backdrop_ = nullptr;
    bw::Sprite* board_ = nullptr;
    bw::Sprite* doneButton_ = nullptr;
    SpriteFloodFill* canvas_ = nullptr;
    bw::RenderTexture* maskTexture_ = nullptr;
    bw::Sprite* maskSprite_ = nullptr;
    PaintPanel panel_;
    bool cheerLatch_ = true;
    bool closing_ = false;
};
