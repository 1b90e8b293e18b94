#pragma once
// The coloring screen: one page of the coloring book as a flood-fill canvas, with the paint panel
// (brush, bucket, stickers), a camera icon that saves the picture to the gallery, a clear icon and
// an exit button that leaves the child in the book.
//
// The coloring-book picker makes it for the page in SelectedPaint and adds it as its own child;
// it is never a scene of its own. Runningview is 9 while the book is open, which puts the canvas
// into its book mode. The back key does nothing here: the picker closes the book, this screen
// with it.
//
//     SelectedPaint = 3;
//     auto* screen = MainPaintView::create();
//     picker->addChild(screen, 30, 1000);
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "paint/PaintPanel.h"

namespace bw {
class Touch;
}
class SpriteFloodFill;

class MainPaintView : public bw::Layer {
  public:
    /// A new autoreleased screen, or null when it cannot be made.
    static MainPaintView* create();
    bool init() override;
    std::string getClassName() const override { return "MainPaintView"; }
    /// Nothing to do every frame; never scheduled.
    void update(float dt) override;
    /// A removal with the screen's unlock still pending switches input on: the unlock dies here.
    void cleanup() override;

    // The all-at-once touch callbacks and the key (which does nothing).
    virtual void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event);
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);

    /// One of six cheers while the latch is set; re-armed 1.0 s later.
    void sound_vocal();
    /// Sets the cheer latch again.
    void sound_mange();
    /// The opening voice, stopping the last voice first.
    void Start_Vocal();
    /// Input off; on again after `seconds` unless an earlier unlock of the screen is pending.
    void SetTouchWithDuration(float seconds);
    void Touch_Enable();
    void Touch_Disable();
    /// "Other button.mp3".
    void Tap_Sound();
    /// Removes the screen from its parent.
    void RemovePhase();
    /// Registers the key listener (whose handler does nothing).
    void EnabledKeyBack();
    /// From now on the screen takes no touches: it is on its way out (its exit, or the picker's
    /// close), and an input lock started now would outlive it.
    void ignoreTouches() { leaving_ = true; }

    // State, for the picker and tests
    PaintPanel& getPanel() { return panel_; }
    SpriteFloodFill* getCanvas() const { return canvas_; }
    bw::Sprite* getExitButton() const { return exitButton_; }
    bw::Sprite* getFlashSprite() const { return flashSprite_; }
    bool isCheerLatchSet() const { return cheerLatch_; }
    int getRainbowBucketIndex() const { return rainbowBucketIndex_; }
    bool isLeaving() const { return leaving_; }

  protected:
    MainPaintView() = default;

  private:
    /// The camera icon: the canvas and the stickers into "CaptureImg.png", then to the gallery.
    void takePhoto();
    /// Renders and saves the photo (PhotoButton::capture, which hands a written one to the gallery);
    /// false when it could not be written.
    bool savePhoto();
    /// The clear icon.
    void clearPage();
    /// The exit button.
    void exitScreen();
    bw::Vec2 toLayer(const bw::Touch* touch) const;

    PaintPanel panel_;
    bw::Sprite* background_ = nullptr;
    bw::Sprite* pictureBase_ = nullptr;
    SpriteFloodFill* canvas_ = nullptr;
    bw::Sprite* exitButton_ = nullptr;
    bw::Sprite* flashSprite_ = nullptr;
    bool cheerLatch_ = true;
    int rainbowBucketIndex_ = 2;
    bw::Vec2 touchPoint_;
    bool leaving_ = false;
};
