#pragma once
// The character screen: four children stand in a row, each fidgeting through an endless random
// mix of idle and lively animations; a tap on one chooses who does the chores (Rand_char 1 to 4).
//
// The first pick of a run leads to the intro, every later pick straight to the level screen, both
// without a transition, 0.45 s after the tap. A pick and the back button remove the screen's
// listeners at once, so nothing reaches it on its way out. The back button (0.3 s later) and the
// back key go to the main screen through the round fade; the language button opens the language
// popup over this screen, and the back key closes it again.
//
// Entry i of the characters is the child whose Rand_char is i + 1: Boy_1, Boy_2, Girl_1, Girl_2,
// though from left to right the screen shows Boy_1, Girl_1, Boy_2, Girl_2.
//
//     bw::Director::getInstance()->replaceScene(
//         TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class LanguageSelection;

class CharacterSelection : public bw::Layer {
  public:
    /// Number of characters.
    static constexpr int kCharacters = 4;
    /// Animations queued on a character per refill.
    static constexpr int kBatch = 10;
    /// z and tag of the language popup opened from this screen.
    static constexpr int kLanguagePopupZ = 212131;
    static constexpr int kLanguagePopupTag = 200;

    /// A new scene holding one character screen.
    static bw::Scene* createScene();
    /// A new autoreleased character screen, or null when it cannot be made.
    static CharacterSelection* create();
    bool init() override;
    std::string getClassName() const override { return "CharacterSelection"; }

    /// Empty and never scheduled: the animation queues run in PlayAnimations.
    void update(float dt) override;
    /// The back key: closes an open language popup, else leaves for the main screen.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    /// Every frame: refills the queue of each character that starts the last of its batch.
    void PlayAnimations();
    /// 1.0 s after entry: the promotion button.
    void showmore();
    /// No opening voice: plays an empty name.
    void Start_Vocal();
    /// 1.0 s after entry: registers the back key.
    void EnabledKeyBack();
    /// 0.45 s after a pick: the intro on the first pick of the run, else the level screen.
    void Navigation();
    /// 0.3 s after the back button: the main screen through the round fade.
    void Navigation1();
    /// Input on; 1.0 s after the back key closed the language popup.
    void Touch_Enable();

    bw::SkeletonAnimation* getCharacter(int entry) const {
        return entry >= 0 && entry < kCharacters ? characters_[entry] : nullptr;
    }
    bw::Sprite* getShadow(int entry) const {
        return entry >= 0 && entry < kCharacters ? shadows_[entry] : nullptr;
    }
    bw::Sprite* getTitle() const { return title_; }
    bw::Label* getTitleLabel() const { return title_label_; }
    bw::Sprite* getBackButton() const { return back_button_; }
    bw::Sprite* getLanguageButton() const { return language_button_; }
    /// The language popup while it is this screen's child, else null.
    LanguageSelection* getLanguagePopup() const;
    const bw::Vec2& getTouchPoint() const { return touch_point_; }

  protected:
    CharacterSelection() = default;

  private:
    /// Queues the next ten animations of character `entry`.
    void refill(int entry);
    /// A pick of character `entry`: its burst and sound, Rand_char, and the way out.
    void pick(int entry);

    bw::Sprite* background_ = nullptr;
    bw::Vec2 touch_point_;
    bw::Sprite* title_ = nullptr;
    bw::Label* title_label_ = nullptr;
    bw::SkeletonAnimation* characters_[kCharacters] = {};
    bw::Sprite* shadows_[kCharacters] = {};
    std::vector<std::string> tap_animations_;
    std::vector<std::string> idle_animations_;
    bw::Sprite* back_button_ = nullptr;
    bw::Sprite* language_button_ = nullptr;
    /// The language popup as last opened. It may have gone since: getLanguagePopup finds it by tag.
    LanguageSelection* lang1 = nullptr;
};
