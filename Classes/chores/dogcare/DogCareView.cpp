#include "chores/dogcare/DogCareView.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "screens/SettingPanel.h"

bw::Scene* DogCareView::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = DogCareView::create()) scene->addChild(layer);
    return scene;
}

DogCareView* DogCareView::create() {
    auto* layer = new (std::nothrow) DogCareView();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool DogCareView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : DogCareView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 3;
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    hint_layer_ = HintAnimation::create();
    addChild(hint_layer_, 50);
    setting_panel_ = SettingPanel::create();
    addChild(setting_panel_, 50);
    character_ = SceneProtocol::createCharacter(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 3.0f, "EnabledKeyBack");
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
    setScaleX(0.8f);
    return true;
}

void DogCareView::Touch_Method(float seconds) {
    SceneProtocol::Touch_Method(this, seconds);
}

void DogCareView::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
    scheduleOnce([this](float) { character_entry(); }, 1.0f, "te");
}

void DogCareView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void DogCareView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void DogCareView::ViewChange() {
    SceneProtocol::toLevelScreen(1.5f);
}

void DogCareView::character_entry() {
    Touch_Method(7.5f);
    SceneProtocol::character_entry(this, character_);
}

void DogCareView::CreateGreatJobPopup() {
    // The dog's own celebration: quicker, on a reward layer of its own, out through ViewChange.
    auto* burst = ParticleSetup::create();
    addChild(burst, 1000);
    GreatJobPopup::Params p;
    p.lockSeconds = 50000.0f;
    p.backdropZ = 20;
    p.characterDelay = 0.0f;
    p.popupDelay = 3.5f;
    p.captionDelay = 4.0f;
    p.burstDelay = 2.0f;
    p.leaveDelay = 7.0f;
    p.leaveKey = "ViewChange";
    popup_ = GreatJobPopup::show({this, character_, setting_panel_, burst, [this] { ViewChange(); }}, p);
}
