#pragma once
// The coloring-book picker as the level screen opens it, standing in until the coloring book is
// built: a popup child of the level screen (tag POPUP_TAG) that lifts the input lock 1.0 s after
// it opens, as the real picker does, and closes on its close button or the back key, so the level
// screen works again once it has gone.
//
//     auto* picker = PaintView_selection::create();
//     levelScreen->addChild(picker, POPUP_Z);
//     picker->setTag(POPUP_TAG);
#include <string>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class PaintView_selection : public bw::Layer {
  public:
    /// A new autoreleased picker, or null when it cannot be made.
    static PaintView_selection* create();
    bool init() override;
    std::string getClassName() const override { return "PaintView_selection"; }

    /// Input off for `seconds`; a pending unlock of the picker stands.
    void SetTouchWithDuration(float seconds);
    /// 1.0 s after opening: registers the back key.
    void EnabledKeyBack();
    /// The back key: the promotion button and the close.
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    /// Shrinks in 0.5 s with the close sound, then removes itself from its parent.
    void close();

    bw::Sprite* getCloseButton() const { return close_button_; }

  protected:
    PaintView_selection() = default;

  private:
    bw::Vec2 touch_point_;
    bw::Sprite* close_button_ = nullptr;
    bool closing_ = false;
};
