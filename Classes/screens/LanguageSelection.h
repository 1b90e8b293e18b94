#pragma once
// The language popup: eleven language buttons, a close button and a background button, as a
// child layer over the screen that opens it (main, character or level screen).
//
// A pick sets LanguageID, stores it ("IsLocalAppLanguage", "MyMultiLanguageID") so that it
// survives restarts, tells the host and restarts the front end at a new main screen without a
// transition. The close button only removes the popup. The popup's own key handler does nothing:
// each opener's key handler closes it. isMultiLanguagePopupOpen is true from the popup's
// initialiser until it leaves the stage, however it leaves.
//
//     popup_ = LanguageSelection::create();
//     addChild(popup_, 10000000);
#include <string>

#include "engine/event.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/touch.h"

class LanguageSelection : public bw::Layer {
  public:
    /// Number of language buttons.
    static constexpr int kLanguages = 11;
    /// Tags of the background and close buttons (language buttons: 0 .. 10).
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;
    /// The LanguageID of each language button.
    static const int kLanguageIds[kLanguages];

    /// A new autoreleased popup, or null when it cannot be made.
    static LanguageSelection* create();
    /// A scene holding one new popup.
    static bw::Scene* createScene();
    bool init() override;
    std::string getClassName() const override { return "LanguageSelection"; }
    /// Leaving the stage by any way closes the popup for its opener.
    void onExit() override;

    // ---- the opener's side (character and level screens) --------------------------------------

    /// The opener's popup, found as a child with `tag`. A popup that closed itself leaves any
    /// remembered pointer dangling: only the child list tells whether it is still here.
    static LanguageSelection* findOn(const bw::Node* opener, int tag);
    /// Opens a new popup on `opener` at `z` with `tag`, unless one is still there: a touch that
    /// reaches the button past an open popup must not stack a second one, which the back key could
    /// then never close. Returns the new popup, or null.
    static LanguageSelection* openOnce(bw::Node* opener, int z, int tag);
    /// The opener's back key while its popup may be open: with the popup here (and the flag set)
    /// input goes off for 1.0 s (the unlock scheduled on the opener), the promotion button comes
    /// back and the popup is removed; returns true. Otherwise clears a stale flag and returns false.
    static bool closeByBackKey(bw::Node* opener, int tag);

    /// Does nothing: the opener acts on keys.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);

    /// The callback of every button; acts on the item's tag.
    void Button_TouchMethod(bw::Ref* item);

    /// Language button i (0 .. 10), the close and the background buttons.
    bw::MenuItemImage* getLanguageItem(int i) const {
        return i >= 0 && i < kLanguages ? languageItems_[i] : nullptr;
    }
    bw::MenuItemImage* getCloseItem() const { return closeItem_; }
    bw::MenuItemImage* getBackgroundItem() const { return backgroundItem_; }

  protected:
    LanguageSelection() = default;

  private:
    void layOutLandscape();
    void layOutPortrait();
    bw::MenuItemImage* makeItem(const std::string& file, int tag);
    /// A menu of its own for `item`, at `position`, added at `z`.
    bw::Menu* addMenu(bw::MenuItemImage* item, const bw::Vec2& position, int z);

    float winWidth_ = 0;
    float winHeight_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bw::MenuItemImage* backgroundItem_ = nullptr;
    bw::Menu* backgroundMenu_ = nullptr;
    bw::MenuItemImage* closeItem_ = nullptr;
    bw::Menu* closeMenu_ = nullptr;
    bw::MenuItemImage* languageItems_[kLanguages] = {};
    bw::Menu* languageMenus_[kLanguages] = {};
    bw::Vec2 touchPoint_;
};
