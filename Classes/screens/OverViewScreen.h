#pragma once
// The intro, shown after the first character pick of a run: eight pictures slide past beneath an
// overlay while Santa stands at the lower left; as the seventh slides in, the chosen character
// jumps in beside him, greets the child with its two voices, and a speech bubble says "Let's help
// santa". About 11 s after it starts the intro fades to the level screen.
//
// The first tap after 2 s reveals a skip button (0.2 s later); a tap on it ends the intro 0.4 s
// later. The skip button's running actions are the intro's touch gate. The back key, live from
// 3 s, goes to the level screen at once without a transition. The intro never locks input.
//
// Timeline without input: 0.1 s the first slide, then one a second; 5.1 s the seventh picture and
// the character's entrance; 6.5 s the greeting and the bubble; 11.1 s the round fade.
#include <string>

#include "engine/event.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class OverViewScreen : public bw::Layer {
  public:
    /// Number of pictures in the strip.
    static constexpr int kPictures = 8;
    /// Scheduler key of the back key's timed re-arm.
    static constexpr const char* kKeyBackKey = "KB";

    /// A new scene holding one intro.
    static bw::Scene* createScene();
    /// A new autoreleased intro, or null when it cannot be made.
    static OverViewScreen* create();
    bool init() override;
    std::string getClassName() const override { return "OverViewScreen"; }

    /// Empty and never scheduled.
    void update(float dt) override;
    /// The back key: the level screen at once, unless blocked.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    /// The slide-show timer: the next slide, or, past the eighth picture, the end moved 1.0 s on.
    void changeFrame();
    /// The end: stops the effects and fades to the level screen, once.
    void ViewDone();
    /// No opening voice: plays an empty name.
    void Start_Vocal();
    /// 3.0 s after entry: registers the back key.
    void EnabledKeyBack();
    /// The chosen character's greeting without the lock, with the speech bubble.
    void character_entry();
    /// Santa: "First", then "Sad_step_1", then "Happy_Continue" looping.
    void santaAnimation();
    /// Blocks the back key and clears the block `seconds` from now (scheduled under "KB").
    void KeyBackOFF(float seconds);
    /// Clears the back-key block.
    void ManageKeyBack();

    bw::Sprite* getOverlay() const { return overlay_; }
    bw::Sprite* getPicture(int n) const { return n >= 1 && n <= kPictures ? pictures_[n - 1] : nullptr; }
    bw::Sprite* getSkipButton() const { return skip_button_; }
    bw::Layer* getPictureStrip() const { return picture_strip_; }
    int getPictureIndex() const { return picture_index_; }
    bw::SkeletonAnimation* getSanta() const { return santa_; }
    bw::SkeletonAnimation* getCharacter() const { return character_; }
    bw::Sprite* getSpeechBubble() const { return speech_bubble_; }
    bw::Label* getCaption() const { return caption_; }
    bool isKeyBackBlocked() const { return key_back_blocked_; }
    const bw::Vec2& getTouchPoint() const { return touch_point_; }

  protected:
    OverViewScreen() = default;

  private:
    bool key_back_blocked_ = false;
    bw::Sprite* overlay_ = nullptr;
    bw::Sprite* pictures_[kPictures] = {};
    bw::Sprite* skip_button_ = nullptr;
    bw::Layer* picture_strip_ = nullptr;
    int picture_index_ = 0;
    bw::Vec2 touch_point_;
    bw::SkeletonAnimation* santa_ = nullptr;
    bw::SkeletonAnimation* character_ = nullptr;
    bw::Label* caption_ = nullptr;
    bw::Sprite* speech_bubble_ = nullptr;
    /// Set by the first hand-over to the level screen; the skip, the slide-show timer and the
    /// back key can each ask for one, and only the first counts.
    bool handed_over_ = false;
};
