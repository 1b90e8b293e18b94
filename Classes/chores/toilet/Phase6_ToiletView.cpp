#include "chores/toilet/Phase6_ToiletView.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* Phase6_ToiletView::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = Phase6_ToiletView::create()) scene->addChild(layer);
    return scene;
}

Phase6_ToiletView* Phase6_ToiletView::create() {
    auto* layer = new (std::nothrow) Phase6_ToiletView();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool Phase6_ToiletView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : Phase6_ToiletView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 6;
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    hint_layer_ = HintAnimation::create();
    addChild(hint_layer_, 50);
    setting_panel_ = SettingPanel::create();
    addChild(setting_panel_, 50);
    character_ = SceneProtocol::createCharacter(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
    character_entry();
    setScaleX(0.8f);
    return true;
}

void Phase6_ToiletView::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void Phase6_ToiletView::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void Phase6_ToiletView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void Phase6_ToiletView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void Phase6_ToiletView::Navigation() {
    SceneProtocol::toLevelScreen();
}

void Phase6_ToiletView::character_entry() {
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character_);
}

void Phase6_ToiletView::CreateGreatJobPopup() {
    popup_ = GreatJobPopup::show({this, character_, setting_panel_, reward_layer_, [this] { Navigation(); }});
}
