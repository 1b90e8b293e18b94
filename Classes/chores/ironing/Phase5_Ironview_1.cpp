#include "chores/ironing/Phase5_Ironview_1.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* Phase5_Ironview_1::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = Phase5_Ironview_1::create()) scene->addChild(layer);
    return scene;
}

Phase5_Ironview_1* Phase5_Ironview_1::create() {
    auto* layer = new (std::nothrow) Phase5_Ironview_1();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool Phase5_Ironview_1::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : Phase5_Ironview_1");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 5;
    Touch_Method(8.0f);
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    second_reward_layer_ = ParticleSetup::create();
    addChild(second_reward_layer_, 50);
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

void Phase5_Ironview_1::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void Phase5_Ironview_1::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void Phase5_Ironview_1::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void Phase5_Ironview_1::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void Phase5_Ironview_1::reg_touch() {
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
}

void Phase5_Ironview_1::Navigation() {
    SceneProtocol::toLevelScreen();
}

void Phase5_Ironview_1::character_entry() {
    SceneProtocol::character_entry(this, character_, 1.0f);
}

void Phase5_Ironview_1::CreateGreatJobPopup() {
    // Ironing ends with a tool burst on a second reward layer besides the phase burst.
    GreatJobPopup::Params p;
    p.toolBurstLayer = second_reward_layer_;
    p.toolBurstPoint = bw::Vec2(POSX * 362, POSY * 384);
    popup_ =
        GreatJobPopup::show({this, character_, setting_panel_, reward_layer_, [this] { Navigation(); }}, p);
}
