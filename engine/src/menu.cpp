/*
 * Tappable items and the layer that drives them by touch. The menu registers one touch listener
 * when it enters and drops it when it exits. The first finger to land on an enabled item is
 * tracked until it lifts or is cancelled, and other fingers are ignored meanwhile. During that
 * time selectedItem_ holds the highlighted item with a reference of its own and follows the finger
 * from item to item; the callback runs only if the finger lifts over the item highlighted at that
 * moment. Sprite items turn the enabled and selected flags into a choice between three images.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/trace.h"

namespace bw {

// ---- MenuItem ------------------------------------------------------------------------------------

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    // Tested here as well as in Menu::itemForTouch, so a direct call on a disabled item does
    // nothing either.
    if (!enabled_ || !callback_) return;
    // The callback may replace itself or remove this item; keep both alive for the call.
    Callback cb = callback_;
    retain();
    cb(this);
    release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// ---- MenuItemSprite ------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleased(item, item->initWithNodes(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three image members, so assigning it changes the member
// itself; the reference count is held through the child list. A refused image leaves the old one
// in place. Passing one node for two slots fills only the first, because by the second call the
// node already has this item as parent.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (slot == image) return;
    if (image && image->getParent()) {
        // Keeping a pointer to a node owned elsewhere would dangle once its owner lets go.
        logLine("menu item image already has a parent; ignored");
        return;
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image, 0);
    }
    // The new image takes its visibility from the current state; otherwise it could show on top of
    // another state's picture.
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // A refused image leaves normal_ different from the argument, so the size keeps matching the
    // picture in use. Null empties the size.
    if (normal_ == image) setContentSize(image ? image->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}
void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

// Picks one state: selected needs both the flag and an image, disabled needs an image, and
// anything else falls back to normal. A disabled item without a disabled image gets showDisabled
// false and so showNormal true. While disabled, selected_ is ignored but kept, so it counts again
// on enabling.
void MenuItemSprite::updateImages() {
    bool showNormal, showSelected = false, showDisabled = false;
    if (enabled_) {
        showSelected = selected_ && selectedImage_;
        showNormal = !showSelected;
    } else {
        showDisabled = disabled_ != nullptr;
        showNormal = !showDisabled;
    }
    if (normal_) normal_->setVisible(showNormal);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImages reads the flag it sets.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// ---- MenuItemImage -------------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Callback callback) {
    auto picture = [](const std::string& file) -> Node* {
        // An empty name leaves the slot without a node, which updateImages handles.
        return file.empty() ? nullptr : Sprite::create(file);
    };
    auto* item = new MenuItemImage();
    return autoreleased(item, item->initWithNodes(picture(normalImage), picture(selectedImage),
                                                  picture(disabledImage), std::move(callback)));
}

// ---- Menu ----------------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    return autoreleased(m, m->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    // Item positions are relative to the menu, which is placed at the window's centre: a 960 by
    // 640 window gives (480, 320).
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

Menu::~Menu() {
    if (selectedItem_) selectedItem_->release();
    // The listener's lambdas hold a bare this, so it must be unregistered before the menu is gone.
    removeListener();
}

void Menu::onEnter() {
    Layer::onEnter();
    // A second entry without an exit must not register a second listener.
    if (listener_) return;
    // A fresh listener per entry: one removed during a dispatch lingers until the dispatch ends.
    listener_ = EventListenerTouchOneByOne::create();
    // The menu's own reference, given back in removeListener, keeps the pointer valid whatever the
    // dispatcher does with its own.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // Un-highlights the item and forgets the finger, so a touch in progress when the menu leaves
    // cannot activate anything later.
    releaseSelected();
    tracking_ = false;
    removeListener();
    Layer::onExit();
}

void Menu::cleanup() {
    removeListener();
    Layer::cleanup();
}

void Menu::removeListener() {
    // Exit, cleanup and the destructor all come through here, so repeated calls must do nothing.
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
    listener_ = nullptr;
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    if (!enabled_) return nullptr;
    // A hidden or flattened ancestor hides the menu; its inverse transform would be meaningless.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return nullptr;
    Vec2 local = convertToNodeSpace(worldPoint);
    // Children are sorted by z and then arrival, so walking backwards finds the topmost item
    // first. Hidden and disabled items are passed over, which lets an item underneath take the
    // touch.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::releaseSelected() {
    MenuItem* item = selectedItem_;
    // Cleared before unselected() runs, so a nested call finds nothing and the reference is
    // released once.
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    item->release();
}

bool Menu::onTouchBegan(Touch* touch) {
    if (tracking_) return false;  // one finger at a time
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch->getId();
    // The item may be removed from the menu while pressed; this reference keeps it alive until the
    // touch ends or moves off it.
    item->retain();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    MenuItem* item = itemForTouch(touch->getLocation());
    // Off every item both sides become null but tracking_ stays set, so sliding back highlights
    // again. Sliding from one item to another moves the highlight, and lifting there activates the
    // second.
    if (item == selectedItem_) return;
    releaseSelected();
    if (item) {
        item->retain();
        selectedItem_ = item;
        item->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    tracking_ = false;
    MenuItem* under = itemForTouch(touch->getLocation());
    MenuItem* pressed = selectedItem_;
    // The reference now belongs to the local pointer. If the callback takes the menu out of the
    // scene, onExit finds no selected item and cannot release it a second time.
    selectedItem_ = nullptr;
    if (!pressed) return;
    // The callback may remove the menu (a scene change, a closing popup): keep it alive.
    retain();
    pressed->unselected();
    // An item hidden, disabled or left by the finger before the lift is not found by itemForTouch,
    // so it is only un-highlighted.
    if (under == pressed) pressed->activate();
    pressed->release();
    release();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    tracking_ = false;
    releaseSelected();
}

}  // namespace bw
