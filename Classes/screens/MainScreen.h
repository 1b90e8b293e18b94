#pragma once
// The title screen: a room of props, four idling characters, the game's title, the play button
// (to the character screen), the language button (the language popup) and the settings panel.
//
// The busy lock: the title and the characters react to a tap only while the background sprite
// runs no action. The initialiser and every accepted title or character tap start a plain delay on
// the background (4.0 s at entry, 2.55 s after a title tap, 3.0 s after a character tap); the play
// and language buttons ignore it.
//
// One second after entry the host's promotion button and home-screen state come on, the music
// loops, the spoken title plays and the back key starts to count.
//
//     bw::Director::getInstance()->replaceScene(MainScreen::createScene());
#include <string>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class LanguageSelection;
class SettingPanel;

class MainScreen : public bw::Layer {
  public:
    /// Number of title letters and subtitle letters of the English title.
    static constexpr int kTitleLetters = 10;
    static constexpr int kSubtitleLetters = 13;
    /// Number of characters: boy, dog, girl, Santa, in that order.
    static constexpr int kCharacters = 4;

    /// A new scene holding one main screen.
    static bw::Scene* createScene();
    /// A new autoreleased main screen, or null when it cannot be made.
    static MainScreen* create();
    ~MainScreen() override;
    bool init() override;
    std::string getClassName() const override { return "MainScreen"; }

    /// Key release (live 1.0 s after entry): closes the language popup on any key, else locks
    /// input for 1.0 s on the back key.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    /// Title, play button, language button and character taps, in that order.
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    /// Keeps the point and logs it.
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    /// Input on again (the global switch).
    void Touch_Enable();
    /// 1.0 s after entry: host home-screen state and promotion button on, the music.
    void ShowMore();
    /// The spoken title.
    void Start_Vocal();
    /// Registers the keyboard listener.
    void EnabledKeyBack();
    /// To the character screen through the round fade of 1.0 s.
    void Navigation();
    /// Queues "Idle" on the four characters; a random set follows 1.5 s later.
    void IdleAnimationCall();
    /// One random set of the idle choreography on all four; then IdleAnimationCall again.
    void IdleAnimation();

    /// Whether the title and the characters ignore taps now (the background runs an action).
    bool isBusy() const;

    // The nodes the settings panel and tests reach; all owned by the node tree.
    bw::Sprite* getPlayButton() const { return playButton_; }
    bw::Sprite* getLanguageButton() const { return languageButton_; }
    bw::Sprite* getBackground() const { return background_; }
    bw::Layer* getTitleLayer() const { return titleLayer_; }
    /// The localized title picture; null while the English letters show.
    bw::Sprite* getLocalizedTitle() const { return localizedTitle_; }
    /// The two English title backings (0, 1); null in other languages.
    bw::Sprite* getTitleBacking(int i) const { return i >= 0 && i < 2 ? backings_[i] : nullptr; }
    /// Character i in the order boy, dog, girl, Santa.
    bw::SkeletonAnimation* getCharacter(int i) const;
    SettingPanel* getSettingPanel() const { return settingPanel_; }
    /// The language popup opened from this screen, while it is still on this screen; else null.
    LanguageSelection* getLanguagePopup() const;

  protected:
    MainScreen() = default;

  private:
    void buildRoom();
    void buildButtons();
    void buildTitle();
    /// The English title letters, backings and cap.
    void buildEnglishTitle();
    /// The localized picture of `file`; false when it cannot be loaded.
    bool buildLocalizedTitle(const std::string& file);
    /// The entrance moves of the English title (also replayed by a title tap).
    void runEnglishTitleEntrance();
    /// The spin-in and the endless pulse of the localized title.
    void runLocalizedTitleActions();
    /// A title tap at `point` (title layer space); true when it was accepted.
    bool titleTap(const bw::Vec2& point);
    void openLanguagePopup();
    void closeLanguagePopup();
    /// Starts a busy lock of `seconds`.
    void startBusy(float seconds);
    /// Input off, and on again 1.0 s later.
    void lockInputForOneSecond();

    // The characters live in MainScreenCharacters.cpp.
    void buildCharacters();
    /// A character tap at `point`; true when one reacted.
    bool characterTap(const bw::Vec2& point);

    SettingPanel* settingPanel_ = nullptr;
    bw::Layer* titleLayer_ = nullptr;
    bw::Sprite* titleLetters_[kTitleLetters] = {};
    bw::Sprite* subtitleLetters_[kSubtitleLetters] = {};
    bw::Sprite* background_ = nullptr;
    bw::Sprite* backings_[2] = {};
    bw::Sprite* cap_ = nullptr;
    bw::SkeletonAnimation* characters_[kCharacters] = {};
    bw::Sprite* shadows_[kCharacters] = {};
    // Retained while held, so the pointer stays safe after the popup removes itself.
    LanguageSelection* languagePopup_ = nullptr;
    bw::Sprite* localizedTitle_ = nullptr;
    bw::Sprite* playButton_ = nullptr;
    bw::Sprite* languageButton_ = nullptr;
    bw::Vec2 touchPoint_;
};
