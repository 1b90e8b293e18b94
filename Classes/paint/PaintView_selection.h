#pragma once
// The coloring-book picker: the popup that the level screen opens over itself, an open book of
// eight pages. Page n belongs to chore n and stays grey and locked until that chore has been
// finished in this run. An unlocked page opens the coloring screen over the book; a locked one
// closes the book and has the level screen point its hint hand at the chore that unlocks it.
//
//     auto* picker = PaintView_selection::create();
//     levelScreen->addChild(picker, POPUP_Z);
//     picker->setTag(POPUP_TAG);
//     picker->setScale(0);
//     picker->runAction(bw::ScaleTo::create(0.5f, 1.0f));
//
// A page's state is its tag: 1 locked, 2 unlocked. The coloring screen, when open, is the
// picker's child with tag kColoringScreenTag; while it is there the picker's touches do nothing.
#include <string>

#include "engine/event.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class MainPaintView;

class PaintView_selection : public bw::Layer {
  public:
    static constexpr int kPages = 8;
    static constexpr int kLockedTag = 1;
    static constexpr int kUnlockedTag = 2;
    static constexpr int kColoringScreenTag = 1000;
    static constexpr int kColoringScreenZ = 30;

    /// A new autoreleased picker, or null when it cannot be made.
    static PaintView_selection* create();
    bool init() override;
    std::string getClassName() const override { return "PaintView_selection"; }
    /// A removal with the picker's unlock still pending switches input on: the unlock dies here.
    void cleanup() override;

    /// The sparkle on the page of RecentlyOpenPhase (1 to 8); RecentlyOpenPhase becomes 0.
    void ResetParticle();
    /// Input off for `seconds`; a pending unlock of the picker stands.
    void SetTouchWithDuration(float seconds);
    void Touch_Enable();
    void Touch_Disable();
    /// "Select the picture you want to paint.mp3".
    void Start_Vocal();
    /// 1.0 s after opening: registers the back key.
    void EnabledKeyBack();
    /// The back key: the promotion button and the close, coloring screen and all.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    /// A touch down at `p` (the picker's coordinates): the pages, then the close button. The
    /// listener keeps the last touch point and logs it at every touch end.
    virtual void onTouchBegan(const bw::Vec2& p);
    /// Shrinks in 0.5 s with the close sound (0.7 s), then removes itself from its parent.
    void close();

    bw::Layer* getContentLayer() const { return content_; }
    bw::Sprite* getCloseButton() const { return close_button_; }
    bw::Sprite* getBook() const { return book_; }
    /// Page n (1 to 8), or null.
    bw::Sprite* getPage(int n) const { return n >= 1 && n <= kPages ? pages_[n - 1] : nullptr; }
    bw::ParticleSystem* getSparkle() const { return sparkle_; }
    /// The open coloring screen, or null.
    MainPaintView* getColoringScreen() const;
    bool isClosing() const { return closing_; }

  protected:
    PaintView_selection() = default;

  private:
    /// Design position of page n.
    static bw::Vec2 pagePoint(int n);
    void openColoringScreen(int n);

    bw::Layer* content_ = nullptr;
    bw::Sprite* background_ = nullptr;
    bw::Vec2 touch_point_;
    bw::Sprite* book_ = nullptr;
    bw::Sprite* close_button_ = nullptr;
    bw::Sprite* pages_[kPages] = {};
    bw::ParticleSystem* sparkle_ = nullptr;
    bool closing_ = false;
};
