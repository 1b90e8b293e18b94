/*
 * Gives a view its common opening, two overlay layers, a scaled background and thin forwards to
 * SceneProtocol for input locking and the back key. addBackground stores the sprite that
 * fitWideScreen later rescales, so it has to run first.
 */
#include "chores/ironing/IroningView.h"

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/director.h"
#include "screens/SettingPanel.h"

void IroningView::openView() {
    GoogleAnalytics::sendScreen("brindlewick : " + getClassName());
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 5;
}

void IroningView::addRewardAndSettings() {
    reward_layer = ParticleSetup::create();
    addChild(reward_layer, 50);
    setting_panel = SettingPanel::create();
    addChild(setting_panel, 50);
}

// The sprite is kept in a field as well as added to the parent, because later steps change it
// after it has been placed.
void IroningView::addBackground(bw::Node* parent, const std::string& file) {
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = bw::Sprite::create(file);
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX, POSY);
    parent->addChild(background);
}

// The background lies inside the view and so takes both factors: 1.3 * 0.8 = 1.04 across in the
// end. Its x scale of 1.3 replaces the POSX set by addBackground.
void IroningView::fitWideScreen() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    background->setScaleX(1.3f);
}

// ---- protocol -----------------------------------------------------------------------------------

void IroningView::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

void IroningView::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void IroningView::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void IroningView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void IroningView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}
