#pragma once
// The level screen, the hub of the game: Santa stands in a room with nine icons around him, the
// eight chores (1 dinner table, 2 dish washing, 3 dog care, 4 fridge, 5 ironing, 6 toilet, 7 cake,
// 8 living room) and the coloring book (9), numbered as Runningview numbers them.
//
// A tap on a chore icon locks input, bursts and 0.45 s later fades to that chore's scene; the
// coloring book opens its picker as a popup child (tag POPUP_TAG) over this screen instead, and
// while it is there this screen ignores touches and the back key. The back button and the back key
// go to the character screen; the language button opens the language popup, which the back key
// closes.
//
// Every entry turns the chore of the last great-job popup (RecentlyOpenPhase) into a completion
// mark in CompletePhase; each marked icon shows its done picture, and one sparkle bursts on the
// coloring-book icon 2.5 s after entry however many are marked.
//
// Timeline of an entry: Santa springs up (0.3 s) and idles from the next frame; icons pop in from
// 0.3 s (icon 1) to 2.7 s (icon 9); at 1.0 s the advert, the promotion button and the back key; at
// 1.5 s every icon starts its own pulse; at 2.5 s the sparkle when an icon is marked.
#include <string>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class LanguageSelection;

class LevelScreen : public bw::Layer {
  public:
    /// Number of icons.
    static constexpr int kIcons = 9;
    /// The coloring-book icon.
    static constexpr int kColoringBook = 9;
    /// z and tag of the language popup opened from this screen.
    static constexpr int kLanguagePopupZ = 212131;
    static constexpr int kLanguagePopupTag = 200;
    /// z of the sparkle.
    static constexpr int kSparkleZ = 50;

    /// A new scene holding one level screen.
    static bw::Scene* createScene();
    /// A new autoreleased level screen, or null when it cannot be made.
    static LevelScreen* create();
    bool init() override;
    std::string getClassName() const override { return "LevelScreen"; }

    /// The back key: ignored under the picker; closes an open language popup; else leaves for the
    /// character screen.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    /// The hint from the coloring-book icon to icon `n` (1..9), twice: after 0.5 s the hand shows
    /// on icon 9, glides to icon n in 1.0 s and hides. Any other n does nothing.
    void Show_indication(int n);

    /// Input off (the global lock) and on.
    void Touch_Disable();
    void Touch_Enable();

    /// Santa's idle loop: "Idle" queued on track 1, then in 1.5 s a random animation.
    void IdleAnimationCall();
    void IdleAnimation();
    /// 1.5 s after entry: every icon's endless pulse with its own pause.
    void Random_Effect();
    /// 2.5 s after entry when an icon is marked: the sparkle on the coloring-book icon.
    void Paint_particle();
    /// 1.0 s after entry: the advert and the promotion button.
    void ShowMore();
    /// No opening voice: plays an empty name.
    void Start_Vocal();
    /// 1.0 s after entry: registers the back key.
    void EnabledKeyBack();
    /// 0.45 s after an icon (0.3 s after the back button): the scene of Runningview, or the
    /// coloring-book picker for 9.
    void Navigation();

    /// Icon n (1..9), or null.
    bw::Sprite* getIcon(int n) const { return n >= 1 && n <= kIcons ? icons_[n - 1] : nullptr; }
    /// Where icon n stands, in this layer's space.
    static bw::Vec2 iconPosition(int n);
    bw::Sprite* getBackground() const { return background_; }
    bw::Sprite* getForeground() const { return foreground_; }
    bw::Sprite* getBackButton() const { return back_button_; }
    bw::Sprite* getLanguageButton() const { return language_button_; }
    bw::SkeletonAnimation* getSanta() const { return santa_; }
    bw::Sprite* getHintHand() const { return hint_hand_; }
    /// The language popup while it is this screen's child, else null.
    LanguageSelection* getLanguagePopup() const;
    const bw::Vec2& getTouchPoint() const { return touch_point_; }

  protected:
    LevelScreen() = default;

  private:
    /// Turns RecentlyOpenPhase into its mark and shows every mark of the run.
    void markCompleted();
    /// A tap on icon n.
    void tapIcon(int n);
    /// Opens the coloring-book picker over this screen.
    void openPicker();

    bw::Sprite* background_ = nullptr;
    bw::Sprite* foreground_ = nullptr;
    bw::Sprite* back_button_ = nullptr;
    bw::Sprite* language_button_ = nullptr;
    bw::Sprite* icons_[kIcons] = {};
    bw::SkeletonAnimation* santa_ = nullptr;
    bw::Vec2 touch_point_;
    bw::Sprite* hint_hand_ = nullptr;
    /// The language popup as last opened. It may have gone since: getLanguagePopup finds it by tag.
    LanguageSelection* lang2 = nullptr;
};
