#pragma once
// The settings panel that the main screen and every chore add over their own layer.
//
// Its layout follows isMainScreen when it is created:
// - main screen: a toggle that folds out a column of three buttons below it (music on or off,
//   effects on or off, a screenshot handed to the host's share sheet); the open state is kept
//   under "isOpenSettingPanel";
// - chore: one home button that leaves the chore for the level screen.
// All five buttons are items of one menu, stacked at the toggle's spot; a hidden button has scale
// 0, which makes it invisible and untouchable.
//
// The owner only creates the panel, adds it to its own main layer (which the screenshot renders
// and the home button stops) and shows or hides it:
//
//     setting_panel = SettingPanel::create();
//     addChild(setting_panel, 50);
//     setting_panel->setVisible(false);  // while a board is open
#include <string>

#include "engine/event.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/touch.h"

class SettingPanel : public bw::Layer {
  public:
    /// Item tags.
    static constexpr int kToggleTag = 8989;
    static constexpr int kHomeTag = 8988;
    static constexpr int kMusicTag = 8987;
    static constexpr int kEffectsTag = 8986;
    static constexpr int kScreenshotTag = 8985;
    /// File of the screenshot in the writable folder.
    static constexpr const char* kScreenshotFile = "Image_Save.png";

    /// A new autoreleased panel in the layout of isMainScreen, or null when it cannot be made.
    static SettingPanel* create();
    bool init() override;
    std::string getClassName() const override { return "SettingPanel"; }

    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    /// Keeps the point and logs it.
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    /// The menu callback: logs "Tag %d" and acts on the sender's tag.
    void ButtonAction(bw::Ref* sender);
    /// 0.3 s after home: stops the owning scene, empties the texture cache and fades to a new
    /// level screen (SceneProtocol::toLevelScreen, which silences the scene being left).
    void Navigation();
    /// 1.5 s after a screenshot: the share is over for the screens, the promotion button is back.
    void share_active();
    /// 2.0 s after a screenshot: the menu works again.
    void EnableShareButton();
    /// End of the opening moves: the column's buttons work again.
    void EnabledPanel();
    /// The main-screen column as stored: open at once, without moves, or closed.
    void OpenSettingPanelStartup();
    /// "Other button.mp3".
    void TapSound();

    bool isOpen() const { return open_; }
    bw::Menu* getMenu() const { return menu_; }
    /// The item of a tag above, or null.
    bw::MenuItemImage* getItem(int tag) const;
    bw::MenuItemImage* getHomeButton() const { return home_; }

  protected:
    SettingPanel() = default;

  private:
    /// The spot where all items start, the toggle's.
    static bw::Vec2 toggleSpot();
    /// Both images of `item` from `file`.
    static void setImages(bw::MenuItemImage* item, const std::string& file);
    /// The pulse of every item but the toggle.
    static void pulse(bw::Node* item);
    void toggle();
    void switchMusic();
    void switchEffects();
    void takeScreenshot();
    /// Renders the owning layer as the screenshot; true when the file was written.
    bool renderScreenshot();

    bw::Vec2 touchPoint_;
    bool open_ = false;
    bw::MenuItemImage* toggle_ = nullptr;
    bw::MenuItemImage* home_ = nullptr;
    bw::MenuItemImage* music_ = nullptr;
    bw::MenuItemImage* effects_ = nullptr;
    bw::MenuItemImage* screenshot_ = nullptr;
    bw::Menu* menu_ = nullptr;
};
