/*
 * Shows a grid of language buttons over another screen and applies the one chosen. init derives
 * its scales from the window, runs one of two layouts and registers the listeners. Every button is
 * a menu item whose callback, Button_TouchMethod, decides by tag alone: a small tag indexes
 * kLanguageIds, two large ones mark the background and the close button. The static functions at
 * the end serve the opener, which finds the popup among its children by tag. They share the global
 * isMultiLanguagePopupOpen with init, which sets it, and onExit, which clears it.
 */
#include "screens/LanguageSelection.h"

#include <new>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "screens/MainScreen.h"

// Chinese, French, German, Spanish, Russian, Korean, Japanese, Dutch, Arabic, Hindi, English.
const int LanguageSelection::kLanguageIds[kLanguages] = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};

namespace {

// Vertical offset of the portrait layout; no device sets one.
constexpr float kI5Height = 0;

struct GridPoint {
    float x, y;
};
// Rows of four, four and three, in units of a 1024 by 768 window. Entry i belongs to the button
// with tag i, so the order must match kLanguageIds.
const GridPoint kLandscapeGrid[LanguageSelection::kLanguages] = {
    {269, 594}, {440, 594}, {605, 594}, {765, 594}, {269, 393}, {440, 393},
    {605, 393}, {765, 393}, {269, 201}, {440, 201}, {605, 201},
};
// Rows of three, three, three and two, in units of a 768 by 1024 window, in the same button order.
const GridPoint kPortraitGrid[LanguageSelection::kLanguages] = {
    {180, 740}, {380, 740}, {580, 740}, {180, 570}, {380, 570}, {580, 570},
    {180, 400}, {380, 400}, {580, 400}, {180, 240}, {380, 240},
};

void clickSound() {
    bw::AudioEngine::getInstance().playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

LanguageSelection* LanguageSelection::create() {
    auto* popup = new (std::nothrow) LanguageSelection();
    if (!popup) return nullptr;
    return bw::autoreleased(popup, popup->init());
}

bw::Scene* LanguageSelection::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* popup = LanguageSelection::create()) scene->addChild(popup);
    return scene;
}

bool LanguageSelection::init() {
    if (!bw::Layer::init()) return false;
    // Merely creating a popup raises the flag, before it has a parent. That is why openOnce looks
    // for an existing popup first.
    isMultiLanguagePopupOpen = true;
    demoClass::Promotion_HideMoreButton();

    bw::Size win = bw::Director::getInstance()->getWinSize();
    winWidth_ = win.width;
    winHeight_ = win.height;
    bw::logf("winSize.height====%f", winHeight_);
    // A square window counts as portrait. The scales are relative to the matching design size:
    // 2048 by 1536 gives 2 and 2, while 1136 by 640 gives about 1.11 and 0.83.
    const bool landscape = winWidth_ > winHeight_;
    scaleX_ = landscape ? winWidth_ / 1024 : winWidth_ / 768;
    scaleY_ = landscape ? winHeight_ / 768 : winHeight_ / 1024;
    if (landscape)
        layOutLandscape();
    else
        layOutPortrait();

    auto* dispatcher = bw::Director::getInstance()->getEventDispatcher();
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](bw::EventKeyboard::KeyCode code, bw::Event* e) { onKeyReleased(code, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    // Not swallowing: the menus take the touches that land on a button or the background.
    auto* touches = bw::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

// Normal and pressed states share one picture, and all items share one callback, so the tag is the
// only thing that tells them apart.
bw::MenuItemImage* LanguageSelection::makeItem(const std::string& file, int tag) {
    auto* item =
        bw::MenuItemImage::create(file, file, [this](bw::Ref* sender) { Button_TouchMethod(sender); });
    item->setTag(tag);
    return item;
}

// The null ends the variadic item list. The menu carries the position and the item stays at the
// menu's own origin.
bw::Menu* LanguageSelection::addMenu(bw::MenuItemImage* item, const bw::Vec2& position, int z) {
    bw::Menu* menu = bw::Menu::create(item, nullptr);
    menu->setPosition(position);
    addChild(menu, z);
    return menu;
}

void LanguageSelection::layOutLandscape() {
    const bw::Vec2 centre(winWidth_ / 2, winHeight_ / 2);
    // The background is a button too, so its menu takes touches that miss the others. It is added
    // first, which keeps the later menus of equal z above it.
    backgroundItem_ = makeItem("Complete_PopupBg.png", kBackgroundTag);
    backgroundItem_->setScale(scaleX_, scaleY_);
    // This must follow setScale, which would overwrite the wider x factor.
    if (isIphone5) backgroundItem_->setScaleX(1.3f * scaleX_);
    backgroundMenu_ = addMenu(backgroundItem_, centre, 0);

    bw::Size bg = backgroundItem_->getContentSize();
    // As a child of the background item, the box is placed in that item's unscaled coordinates and
    // inherits its scale.
    bw::Sprite* box = createSprite(backgroundItem_, "PopUp_Box.png", bg.width / 2, bg.height / 2);
    box->setRotation(90);
    // After the quarter turn the box's own y axis lies across the screen, so this narrows it
    // horizontally.
    if (isIphone5) box->setScaleY(0.85f);

    closeItem_ = makeItem("PopUp_Close.png", kCloseTag);
    // Averaging the two scales keeps the button's proportions: 1.11 and 0.83 give 0.97 both ways.
    closeItem_->setScale((scaleX_ + scaleY_) / 2);
    closeMenu_ = addMenu(closeItem_, bw::Vec2(880 * scaleX_, 691 * scaleY_), 10);

    for (int i = 0; i < kLanguages; ++i) {
        // The index serves as picture number, tag and position in kLanguageIds, so the three have
        // to stay in step.
        languageItems_[i] = makeItem(getFormatedString("Language_%d.png", i), i);
        languageItems_[i]->setScale(0.6f * SCALE_XY);
        languageMenus_[i] = addMenu(
            languageItems_[i], bw::Vec2(kLandscapeGrid[i].x * scaleX_, kLandscapeGrid[i].y * scaleY_), 0);
    }
}

// Differs from the landscape layout in its grid, in leaving the box unturned and in having no
// special case for isIphone5.
void LanguageSelection::layOutPortrait() {
    const bw::Vec2 centre(winWidth_ / 2, winHeight_ / 2);
    backgroundItem_ = makeItem("Complete_PopupBg.png", kBackgroundTag);
    backgroundItem_->setScale(scaleX_, scaleY_);
    backgroundMenu_ = addMenu(backgroundItem_, centre, 0);

    bw::Size bg = backgroundItem_->getContentSize();
    createSprite(backgroundItem_, "PopUp_Box.png", bg.width / 2, bg.height / 2 + kI5Height);

    closeItem_ = makeItem("PopUp_Close.png", kCloseTag);
    closeItem_->setScale((scaleX_ + scaleY_) / 2);
    closeMenu_ = addMenu(closeItem_, bw::Vec2(675 * scaleX_, 850 * scaleY_ + kI5Height), 0);

    for (int i = 0; i < kLanguages; ++i) {
        languageItems_[i] = makeItem(getFormatedString("Language_%d.png", i), i);
        // Scales of 2 and 1.5 give 0.6 * 3.5 / 2 = 1.05.
        languageItems_[i]->setScale(0.6f * (scaleX_ + scaleY_) / 2);
        languageMenus_[i] =
            addMenu(languageItems_[i],
                    bw::Vec2(kPortraitGrid[i].x * scaleX_, kPortraitGrid[i].y * scaleY_ + kI5Height), 0);
    }
}

void LanguageSelection::onExit() {
    // However the popup goes (a pick, its close button, its opener, the opener's whole scene), no
    // screen may go on believing it is open.
    isMultiLanguagePopupOpen = false;
    bw::Layer::onExit();
}

void LanguageSelection::onKeyReleased(bw::EventKeyboard::KeyCode, bw::Event*) {}

bool LanguageSelection::onTouchBegan(bw::Touch* touch, bw::Event*) {
    // The point is kept in the popup's own coordinates, and returning true keeps the touch so that
    // its moves and end arrive here as well.
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    return true;
}

void LanguageSelection::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void LanguageSelection::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    bw::logf("POSX*%0.2f,POSY*%0.2f", touchPoint_.x, touchPoint_.y);
}

void LanguageSelection::Button_TouchMethod(bw::Ref* item) {
    // The sender is an item built by makeItem, so the cast to Node holds.
    const int tag = static_cast<bw::Node*>(item)->getTag();
    if (tag == kBackgroundTag) return;
    if (tag == kCloseTag) {
        demoClass::Promotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        clickSound();
        if (isMainScreen) demoClass::Promotion_ShowHomeScreenPopup(true);
        // Removal may destroy the popup, so it comes last and no member may be used after it.
        removeFromParentAndCleanup(true);
        return;
    }
    // Keeps any other tag from indexing outside kLanguageIds.
    if (tag < 0 || tag >= kLanguages) return;
    isMultiLanguagePopupOpen = false;
    clickSound();
    // Tag 2 yields 10, German. The global is set before the new main screen is built, so that
    // screen sees the new language.
    LanguageID = kLanguageIds[tag];
    auto& store = bw::UserDefault::getInstance();
    store.setBoolForKey("IsLocalAppLanguage", true);
    store.flush();
    store.setIntegerForKey("MyMultiLanguageID", LanguageID);
    store.flush();
    demoClass::My_LanguageCodeIs(LanguageID);
    bw::Director::getInstance()->replaceScene(MainScreen::createScene());
    removeFromParentAndCleanup(true);
}

// ---- the opener's side ---------------------------------------------------------------------------

LanguageSelection* LanguageSelection::findOn(const bw::Node* opener, int tag) {
    // The cast gives null both when no child has the tag and when the child is of another type.
    return dynamic_cast<LanguageSelection*>(opener->getChildByTag(tag));
}

// Null has two meanings here: a popup is already open, or a new one could not be made.
LanguageSelection* LanguageSelection::openOnce(bw::Node* opener, int z, int tag) {
    if (findOn(opener, tag)) return nullptr;
    LanguageSelection* popup = LanguageSelection::create();
    if (popup) opener->addChild(popup, z, tag);
    return popup;
}

bool LanguageSelection::closeByBackKey(bw::Node* opener, int tag) {
    LanguageSelection* popup = findOn(opener, tag);
    if (isMultiLanguagePopupOpen && popup) {
        SceneProtocol::Touch_Disable();
        // The timer sits on the opener because the popup is removed a few lines further on and
        // could not run it.
        opener->scheduleOnce([](float) { SceneProtocol::Touch_Enable(); }, 1.0f, "Touch_Enable");
        demoClass::Promotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        opener->removeChild(popup, true);
        return true;
    }
    // A flag left set by a popup that is no longer here says nothing about this screen.
    isMultiLanguagePopupOpen = false;
    return false;
}
