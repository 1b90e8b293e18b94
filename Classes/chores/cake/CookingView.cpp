#include "chores/cake/CookingView.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/HintAnimation.h"
#include "app/ParticleSetup.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/director.h"
#include "engine/texture_cache.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

bw::Scene* CookingView::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = CookingView::create()) scene->addChild(layer);
    return scene;
}

CookingView* CookingView::create() {
    auto* layer = new (std::nothrow) CookingView();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool CookingView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : CookingView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    Runningview = 7;
    SetTouchWithDuration(1.0f);
    reward_layer_ = ParticleSetup::create();
    addChild(reward_layer_, 50);
    hint_layer_ = HintAnimation::create();
    addChild(hint_layer_, 50);
    setting_panel_ = SettingPanel::create();
    addChild(setting_panel_, 1000);
    setting_panel_->setPositionX(setting_panel_->getPositionX() + static_cast<float>(I5_Width / 2));
    character_ = SceneProtocol::createCharacter(this);
    popup_ = GreatJobPopup::build(this, popupParams());
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    SceneProtocol::addTouchListener(this, &touch_point_, {}, {}, {});
    character_entry();
    setScaleX(0.8f);
    return true;
}

void CookingView::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void CookingView::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void CookingView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void CookingView::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    SceneProtocol::choreBackKey(this, code);
}

void CookingView::Navigation() {
    bw::TextureCache::getInstance().removeUnusedTextures();
    bw::TextureCache::getInstance().removeAllTextures();
    bw::Director::getInstance()->replaceScene(LevelScreen::createScene());
}

void CookingView::character_entry() {
    SceneProtocol::character_entry(this, character_, 1.0f);
}

GreatJobPopup::Params CookingView::popupParams() {
    GreatJobPopup::Params p;
    p.lockSeconds = 11.0f;
    p.lockKeepsPendingUnlock = true;
    p.goodWorkSeconds = 1.12f;
    return p;
}

void CookingView::CreateGreatJobPopup() {
    GreatJobPopup::Params p = popupParams();
    p.moveOutOfSight = setting_panel_;
    GreatJobPopup::start({this, character_, setting_panel_, reward_layer_, [] { Navigation(); }}, popup_, p);
}
