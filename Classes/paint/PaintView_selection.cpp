#include "paint/PaintView_selection.h"

#include <new>

#include "app/GoogleAnalytics.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"

PaintView_selection* PaintView_selection::create() {
    auto* layer = new (std::nothrow) PaintView_selection();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool PaintView_selection::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : PaintView_selection");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    // Also ends the lock the level screen set when its coloring-book icon was tapped.
    SetTouchWithDuration(1.0f);
    close_button_ = createSprite(this, "MainPaint_Close.png", bw::Vec2(930, 620), 1);
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    SceneProtocol::addTouchListener(this, &touch_point_,
                                    [this](const bw::Vec2& p) {
                                        if (!close_button_->getBoundingBox().containsPoint(p)) return;
                                        demoClass::Promotion_ShowMoreButton();
                                        SceneProtocol::playEffect("Other button.mp3");
                                        close();
                                    },
                                    {}, {});
    return true;
}

void PaintView_selection::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void PaintView_selection::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void PaintView_selection::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    if (static_cast<int>(code) != kBackKeyCode) return;
    demoClass::Promotion_ShowMoreButton();
    close();
}

void PaintView_selection::close() {
    if (closing_) return;
    closing_ = true;
    runAction(bw::Sequence::create(bw::Spawn::create(bw::ScaleTo::create(0.5f, 0.0f),
                                                     SoundAction::create("pop up Window close.mp3", 0.7f, 0)),
                                   bw::RemoveSelf::create()));
}
