/*
 * Builds five menu items on one spot, shows either the column or the home button, and routes each
 * press through ButtonAction() by tag. Delayed steps are timers of the panel itself. open_ mirrors
 * a stored setting, while the music and effects switches live outside the class and are applied
 * afresh by each new panel. The screenshot and home paths reach the screen through getParent(), so
 * the panel has to be added to it before they run.
 */
#include "screens/SettingPanel.h"

#include <new>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "screens/MainScreen.h"

namespace {
const char* const kOpenKey = "isOpenSettingPanel";
constexpr float kFoldSeconds = 0.5f;
}  // namespace

SettingPanel* SettingPanel::create() {
    auto* panel = new (std::nothrow) SettingPanel();
    if (!panel) return nullptr;
    return bw::autoreleased(panel, panel->init());
}

bw::Vec2 SettingPanel::toggleSpot() {
    return bw::Vec2(POSX * 60.720078f - static_cast<float>(I5_Width), POSY * 700.334412f);
}

bool SettingPanel::init() {
    if (!bw::Layer::init()) return false;
    menu_ = bw::Menu::create();
    addChild(menu_);
    menu_->setPosition(0, 0);

    // Added from the screenshot up to the toggle, so the toggle lies on top of the stack.
    bw::MenuItemImage** slots[] = {&toggle_, &home_, &music_, &effects_, &screenshot_};
    for (int k = 4; k >= 0; --k) {
        const std::string file = getFormatedString("Setting_%d.png", k + 1);
        auto* item = bw::MenuItemImage::create(file, file, [this](bw::Ref* sender) { ButtonAction(sender); });
        item->setScale(POSX, POSY);
        item->setPosition(toggleSpot());
        // k ties slot, picture and tag together: k = 2 is music_, "Setting_3.png" and 8989 - 2 =
        // 8987, kMusicTag. Reordering the slots means renumbering files and tags.
        item->setTag(kToggleTag - k);
        menu_->addChild(item);
        *slots[k] = item;
    }

    if (isMainScreen) {
        // Every item exists in both layouts and only its scale differs, so EnabledPanel() and the
        // switches can use the pointers without a check.
        for (bw::MenuItemImage** slot : slots) (*slot)->setScale(POSX, POSY);
        home_->setScale(0);
        OpenSettingPanelStartup();
    } else {
        for (bw::MenuItemImage** slot : slots) (*slot)->setScale(0, 0);
        home_->setScale(POSX, POSY);
        home_->setEnabled(true);
    }

    auto& audio = bw::AudioEngine::getInstance();
    // A new item starts with the picture for on, so a switch left off by an earlier panel has to
    // be applied again here.
    if (music == 0) {
        audio.setBackgroundMusicVolume(0);
        setImages(music_, "Setting_33.png");
    }
    if (effects == 0) {
        audio.setEffectsVolume(0);
        setImages(effects_, "Setting_44.png");
    }

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Places the column where toggle() would leave it. With the toggle at y 700, a height of 100 and
// POSY 1, the buttons go to 600, 500 and 400.
void SettingPanel::OpenSettingPanelStartup() {
    if (!bw::UserDefault::getInstance().getBoolForKey(kOpenKey, false)) return;
    // Without this the first press of the toggle would open a column that is already open.
    open_ = true;
    float y = toggle_->getPositionY();
    for (bw::MenuItemImage* item : {music_, effects_, screenshot_}) {
        y -= toggle_->getContentSize().height * POSY;
        item->setPosition(item->getPositionX(), y);
    }
}

bw::MenuItemImage* SettingPanel::getItem(int tag) const {
    for (bw::MenuItemImage* item : {toggle_, home_, music_, effects_, screenshot_})
        if (item && item->getTag() == tag) return item;
    return nullptr;
}

void SettingPanel::setImages(bw::MenuItemImage* item, const std::string& file) {
    item->setNormalImage(bw::Sprite::create(file));
    item->setSelectedImage(bw::Sprite::create(file));
}

// Lasts 0.2 + 0.1 = 0.3 s, the same as the wait before Navigation(), so the home button has time
// for its pulse.
void SettingPanel::pulse(bw::Node* item) {
    item->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, SCALE_XY * 0.8f),
                                         bw::ScaleTo::create(0.1f, SCALE_XY)));
}

void SettingPanel::TapSound() {
    bw::AudioEngine::getInstance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
}

// ---- input --------------------------------------------------------------------------------------

bool SettingPanel::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void SettingPanel::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void SettingPanel::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // Logs the point as a source expression: (60, 700) gives Vec2(POSX*60,POSY*700).
    bw::logf("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint_.x, touchPoint_.y);
}

void SettingPanel::ButtonAction(bw::Ref* sender) {
    auto* item = static_cast<bw::MenuItem*>(sender);
    const int tag = item->getTag();
    bw::logf("Tag %d", tag);
    // The toggle is left out because toggle() runs a pulse of its own, with separate x and y
    // scales.
    if (tag != kToggleTag) pulse(item);
    switch (tag) {
        case kToggleTag:
            toggle();
            break;
        case kHomeTag:
            // The menu's own switch makes the button good for one press.
            menu_->setEnabled(false);
            TapSound();
            scheduleOnce([this](float) { Navigation(); }, 0.3f, "SettingPanel::Navigation");
            break;
        case kMusicTag:
            switchMusic();
            break;
        case kEffectsTag:
            switchEffects();
            break;
        case kScreenshotTag:
            takeScreenshot();
            break;
        default:
            break;
    }
}

// ---- the main-screen column ---------------------------------------------------------------------

void SettingPanel::toggle() {
    toggle_->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, POSX * 0.8f, POSY * 0.8f),
                                            bw::ScaleTo::create(0.2f, POSX, POSY)));
    auto& store = bw::UserDefault::getInstance();
    // Only the toggle's scale is animated here, so its position is a steady fold point even while
    // the items move.
    const bw::Vec2 home = toggle_->getPosition();
    if (open_) {
        store.setBoolForKey(kOpenKey, false);
        store.flush();
        TapSound();
        open_ = false;
        // Closed buttons stay disabled; a move under way is replaced from where the item is.
        for (bw::MenuItemImage* item : {music_, effects_, screenshot_}) {
            // This also drops the callback at the end of an opening move, which would otherwise
            // enable the buttons after they were told to close.
            item->stopAllActions();
            item->setEnabled(false);
            item->runAction(bw::EaseBackIn::create(bw::MoveTo::create(kFoldSeconds, home)));
        }
        return;
    }
    TapSound();
    open_ = true;
    // The targets are counted from the toggle and not from the items, so opening in the middle of
    // a closing move lands on the same spots.
    float y = home.y;
    store.setBoolForKey(kOpenKey, true);
    store.flush();
    for (bw::MenuItemImage* item : {music_, effects_, screenshot_}) {
        item->setEnabled(false);
        item->stopAllActions();
        y -= toggle_->getContentSize().height * POSY;
        item->runAction(bw::Sequence::create(
            bw::EaseBackOut::create(bw::MoveTo::create(kFoldSeconds, bw::Vec2(item->getPositionX(), y))),
            bw::CallFunc::create([this] { EnabledPanel(); })));
    }
}

// Runs once for each of the three moves. They last equally long and enabling twice changes
// nothing, so none has to wait for the others.
void SettingPanel::EnabledPanel() {
    for (bw::MenuItemImage* item : {home_, music_, effects_, screenshot_}) item->setEnabled(true);
}

void SettingPanel::switchMusic() {
    TapSound();
    auto& audio = bw::AudioEngine::getInstance();
    // The music plays on at volume 0; nothing is stored.
    if (music == 1) {
        music = 0;
        audio.setBackgroundMusicVolume(0);
        setImages(music_, "Setting_33.png");
    } else {
        music = 1;
        audio.setBackgroundMusicVolume(1.0f);
        setImages(music_, "Setting_3.png");
    }
}

void SettingPanel::switchEffects() {
    TapSound();
    auto& audio = bw::AudioEngine::getInstance();
    // The value switches between 1 and 0, and init() reads it to restore silence and picture on
    // the next panel.
    if (effects == 1) {
        effects = 0;
        audio.setEffectsVolume(0);
        setImages(effects_, "Setting_44.png");
    } else {
        effects = 1;
        audio.setEffectsVolume(1.0f);
        setImages(effects_, "Setting_4.png");
    }
}

// ---- screenshot ---------------------------------------------------------------------------------

void SettingPanel::takeScreenshot() {
    // IsShare stays true for 1.5 s and the menu is off for 2.0 s, so the flag is cleared before
    // another screenshot can start.
    IsShare = true;
    demoClass::Promotion_HideMoreButton();
    scheduleOnce([this](float) { share_active(); }, 1.5f, "SettingPanel::share_active");

    // The picture shows the screen alone: no panel, no play or language button.
    auto* screen = isMainScreen ? dynamic_cast<MainScreen*>(getParent()) : nullptr;
    menu_->setVisible(false);
    // In a chore, or under another kind of parent, screen is null and this step is skipped.
    if (screen) {
        screen->getPlayButton()->setVisible(false);
        screen->getLanguageButton()->setVisible(false);
    }
    TapSound();
    // Hiding, rendering and showing happen within one call, so no frame without the buttons
    // reaches the display.
    const bool saved = renderScreenshot();
    menu_->setVisible(true);
    if (screen) {
        screen->getPlayButton()->setVisible(true);
        screen->getLanguageButton()->setVisible(true);
    }

    menu_->setEnabled(false);
    scheduleOnce([this](float) { EnableShareButton(); }, 2.0f, "SettingPanel::EnableShareButton");
    // The host would share an old picture or none: only a written file is handed over.
    if (saved)
        demoClass::Open_Share_Sheet();
    else
        bw::logLine("screenshot not saved: share skipped");
}

bool SettingPanel::renderScreenshot() {
    bw::Node* owner = getParent();
    // Without a parent there is nothing to draw; false then keeps the share sheet closed.
    if (!owner) return false;
    bw::Size win = bw::Director::getInstance()->getWinSize();
    bw::RenderTexture* rt =
        bw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!rt) return false;
    rt->setPosition(win.width / 2, win.height / 2);

    // Drawn unsqueezed: the banner's vertical scale and the wide layout's 0.8 are lifted for the
    // render and put back at once.
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    if (scene) scene->setScaleY(1.0f);
    const float ownerScaleX = owner->getScaleX();
    owner->setScaleX(1.0f);
    rt->begin();
    rt->visitNode(owner);
    rt->end();
    owner->setScaleX(ownerScaleX);
    // The owner's scale was saved and put back; the scene's is taken again from the banner ratio.
    if (scene) scene->setScaleY(demoClass::GetAdScaleRatio());

    return rt->saveToFile(kScreenshotFile, bw::RenderTexture::Format::PNG_RGB);
}

void SettingPanel::share_active() {
    IsShare = false;
    demoClass::Promotion_ShowMoreButton();
}

void SettingPanel::EnableShareButton() {
    menu_->setEnabled(true);
}

// ---- home ---------------------------------------------------------------------------------------

void SettingPanel::Navigation() {
    // The owner's timers and actions stop first, so none of them fires during the 1.0 s fade.
    if (bw::Node* owner = getParent()) {
        owner->unscheduleAllCallbacks();
        owner->stopAllActions();
    }
    stopAllActions();
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::TextureCache::getInstance().removeUnusedTextures();
    // Emptied before the level screen is made, so that screen loads its pictures anew.
    bw::TextureCache::getInstance().removeAllTextures();
    SceneProtocol::toLevelScreen(1.0f);
}
