#include "chores/fridge/Phase4_FridgeView.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* Phase4_FridgeView::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = Phase4_FridgeView::create()) scene->addChild(layer);
    return scene;
}

Phase4_FridgeView* Phase4_FridgeView::create() {
    auto* layer = new (std::nothrow) Phase4_FridgeView();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool Phase4_FridgeView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : Phase4_FridgeView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 4;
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

void Phase4_FridgeView::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void Phase4_FridgeView::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void Phase4_FridgeView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void Phase4_FridgeView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void Phase4_FridgeView::Navigation() {
    SceneProtocol::toLevelScreen();
}

void Phase4_FridgeView::character_entry() {
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character_);
}

void Phase4_FridgeView::CreateGreatJobPopup() {
    GreatJobPopup::Params p;
    p.openScale = 0.8f;
    popup_ =
        GreatJobPopup::show({this, character_, setting_panel_, reward_layer_, [this] { Navigation(); }}, p);
}
