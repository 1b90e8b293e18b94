#include "screens/SettingPanel.h"

#include <new>

#include "app/Globals.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "screens/LevelScreen.h"

SettingPanel* SettingPanel::create() {
    auto* panel = new (std::nothrow) SettingPanel();
    if (!panel) return nullptr;
    return bw::autoreleased(panel, panel->init());
}

bool SettingPanel::init() {
    if (!bw::Layer::init()) return false;
    menu_ = bw::Menu::create();
    addChild(menu_);
    menu_->setPosition(0, 0);
    home_ = bw::MenuItemImage::create("Setting_2.png", "Setting_2.png",
                                      [this](bw::Ref* sender) { ButtonAction(sender); });
    home_->setScale(POSX, POSY);
    home_->setPosition(POSX * 60.720078f - static_cast<float>(I5_Width), POSY * 700.334412f);
    home_->setTag(kHomeTag);
    menu_->addChild(home_);
    return true;
}

void SettingPanel::ButtonAction(bw::Ref* sender) {
    auto* item = static_cast<bw::MenuItem*>(sender);
    bw::logf("Tag %d", item->getTag());
    if (item->getTag() != kHomeTag) return;
    item->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, SCALE_XY * 0.8f),
                                         bw::ScaleTo::create(0.1f, SCALE_XY)));
    // The menu's own switch makes the button good for one press.
    menu_->setEnabled(false);
    TapSound();
    scheduleOnce([this](float) { Navigation(); }, 0.3f, "SettingPanel::Navigation");
}

void SettingPanel::Navigation() {
    if (bw::Node* chore = getParent()) {
        chore->unscheduleAllCallbacks();
        chore->stopAllActions();
    }
    stopAllActions();
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::TextureCache::getInstance().removeUnusedTextures();
    bw::TextureCache::getInstance().removeAllTextures();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, LevelScreen::createScene()));
}

void SettingPanel::TapSound() {
    bw::AudioEngine::getInstance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
}
