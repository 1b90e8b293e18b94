/*
 * Supplies the setup and input handling that chore screens share. The opening call reports the
 * screen, hides the promotions and records the running view; the add methods then build the
 * background, reward layer and setting panel and keep pointers to them. Touch and back-key calls
 * are passed on to SceneProtocol with this view as their subject where one is needed.
 */
#include "app/ChoreView.h"

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/director.h"
#include "screens/SettingPanel.h"

void ChoreView::openView(int runningView) {
    GoogleAnalytics::sendScreen("brindlewick : " + getClassName());
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = runningView;
}

void ChoreView::addRewardLayer(int z) {
    reward_layer = ParticleSetup::create();
    addChild(reward_layer, z);
}

void ChoreView::addSettingPanel() {
    setting_panel = SettingPanel::create();
    addChild(setting_panel, 50);
}

void ChoreView::addRewardAndSettings() {
    addRewardLayer(50);
    addSettingPanel();
}

void ChoreView::addBackground(bw::Node* parent, const std::string& file) {
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background = bw::Sprite::create(file);
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(POSX, POSY);
    parent->addChild(background);
}

void ChoreView::fitWideScreen() {
    if (!isIphone5) return;
    setScaleX(0.8f);
    // This needs addBackground to have run, and it replaces the POSX scale set there. Under this
    // layer the net width factor is 0.8 x 1.3 = 1.04, so the background does not narrow with the
    // rest.
    background->setScaleX(1.3f);
}

// ---- protocol -----------------------------------------------------------------------------------

void ChoreView::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

void ChoreView::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void ChoreView::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void ChoreView::EnabledKeyBack() {
    // The lambda holds this view, so the key handler must not outlive it.
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void ChoreView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}
