#include "chores/livingroom/Phase8_Livingroom.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* Phase8_Livingroom::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = Phase8_Livingroom::create()) scene->addChild(layer);
    return scene;
}

Phase8_Livingroom* Phase8_Livingroom::create() {
    auto* layer = new (std::nothrow) Phase8_Livingroom();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool Phase8_Livingroom::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : Phase8_Livingroom");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 8;
    Touch_Method(7.0f);
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    hint_layer_ = HintAnimation::create();
    addChild(hint_layer_, 50);
    setting_panel_ = SettingPanel::create();
    addChild(setting_panel_, 50);
    character_ = SceneProtocol::createCharacter(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    scheduleOnce([this](float) { reg_touch(); }, 7.5f, "reg_touch");
    character_entry();
    setScaleX(0.8f);
    return true;
}

void Phase8_Livingroom::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void Phase8_Livingroom::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void Phase8_Livingroom::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void Phase8_Livingroom::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void Phase8_Livingroom::reg_touch() {
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
}

void Phase8_Livingroom::Navigation() {
    SceneProtocol::toLevelScreen();
}

void Phase8_Livingroom::character_entry() {
    SceneProtocol::character_entry(this, character_);
}

void Phase8_Livingroom::CreateGreatJobPopup() {
    popup_ = GreatJobPopup::show({this, character_, setting_panel_, reward_layer_, [this] { Navigation(); }});
}
