#pragma once
// Menus: buttons made of pictures, pressed by touch.
//
// A menu item is a node with a callback, an enabled flag and a pressed ("selected") look. A menu
// is a window-sized layer that holds items and owns one swallowing one-by-one touch listener,
// registered while the menu runs, with the menu's place in the scene graph as its priority:
// - a touch that begins on an enabled, visible item (the top-most one where items overlap)
//   is claimed, goes to no listener below the menu, and shows the item pressed;
// - while the finger moves, the item under it is the pressed one (none when it is off them all);
// - at the end the pressed item is released and, if the finger is still on it, activated;
//   a cancelled touch only releases it.
// Nothing is hit while the menu is disabled, or the menu or any of its ancestors is hidden or at
// scale 0; an item at scale 0 has an empty bounding box and is never hit either.
//
// Item pictures are children of the item, placed at its bottom-left corner; the renderer simply
// draws the visible ones.
//
//     auto* play = bw::MenuItemImage::create("play.png", "play_down.png",
//                                            [](bw::Ref* sender) { ... });
//     play->setPosition(100, 200);            // in the menu's space
//     auto* menu = bw::Menu::create(play, nullptr);
//     menu->setPosition(0, 0);                // default: the window centre
//     layer->addChild(menu);
#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace bw {

class EventListenerTouchOneByOne;
class Touch;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    bool initWithCallback(Callback callback);
    std::string getClassName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Calls the callback with this item as the sender; does nothing while disabled.
    virtual void activate();
    /// The pressed look (the menu calls it when a finger comes onto the item).
    virtual void selected();
    /// The normal look again.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Bounding box in the parent's (the menu's) space; empty at scale 0.
    Rect rect() const { return getBoundingBox(); }

  protected:
    MenuItem() = default;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item drawn by up to three nodes: normal, selected (while pressed) and disabled. Without a
/// selected node the normal one stays while pressed; without a disabled one the normal one shows
/// while disabled.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    std::string getClassName() const override { return "MenuItemSprite"; }

    /// Replaces the picture node (null removes it); the normal one also sets the content size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemSprite() = default;
    /// Shows the one picture that matches the item's state.
    void updateImages();
    /// Puts `image` in place of `slot` as a child at the item's bottom-left corner.
    void replaceImage(Node*& slot, Node* image);

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

/// An item made from image files (through Sprite::create). An empty file name means no picture
/// for that state; content size = the normal picture's size; anchor (0.5, 0.5).
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback);
    std::string getClassName() const override { return "MenuItemImage"; }

  protected:
    MenuItemImage() = default;
};

class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    /// Null entries are skipped.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    /// The items up to the first null: Menu::create(a, b, nullptr).
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items{first, static_cast<MenuItem*>(rest)...};
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i]) {
                items.resize(i);
                break;
            }
        return createWithArray(items);
    }
    bool initWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    std::string getClassName() const override { return "Menu"; }

    /// A disabled menu claims no touch and activates nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    /// The item a touch at `worldPoint` would press now, or null (the rules above).
    MenuItem* itemForTouch(const Vec2& worldPoint) const;

  protected:
    Menu() = default;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    /// Drops the pressed item, showing it released.
    void releaseSelected();
    void removeListener();

    bool enabled_ = true;
    EventListenerTouchOneByOne* listener_ = nullptr;
    // Retained while pressed, so an item removed mid-touch is still safe to release.
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    int touchId_ = -1;
};

}  // namespace bw
