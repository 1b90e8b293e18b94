#include "chores/dinner/DinnerView.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* DinnerView::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = DinnerView::create()) scene->addChild(layer);
    return scene;
}

DinnerView* DinnerView::create() {
    auto* layer = new (std::nothrow) DinnerView();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool DinnerView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : DinnerView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 1;
    SetTouchWithDuration(7.0f);
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    hint_layer_ = HintAnimation::create();
    addChild(hint_layer_, 50);
    setting_panel_ = SettingPanel::create();
    addChild(setting_panel_, 1000);
    setting_panel_->setPositionX(setting_panel_->getPositionX() + static_cast<float>(I5_Width / 2));
    character_ = SceneProtocol::createCharacter(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
    character_entry();
    setScaleX(0.85f);
    return true;
}

void DinnerView::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void DinnerView::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void DinnerView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void DinnerView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void DinnerView::Navigation() {
    SceneProtocol::toLevelScreen();
}

void DinnerView::character_entry() {
    SceneProtocol::character_entry(this, character_, 1.0f);
}

void DinnerView::CreateGreatJobPopup() {
    GreatJobPopup::Params p;
    p.lockSeconds = 13.0f;
    p.lockKeepsPendingUnlock = true;
    p.goodWorkSeconds = 1.12f;
    p.backdropZ = 20;
    p.moveOutOfSight = setting_panel_;
    popup_ =
        GreatJobPopup::show({this, character_, setting_panel_, reward_layer_, [this] { Navigation(); }}, p);
}
