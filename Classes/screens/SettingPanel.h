#pragma once
// The settings panel as a chore carries it, standing in until the front end builds the whole
// panel: one home button at the top left that leaves the chore for the level screen.
//
// The owning chore adds the panel to its own layer and only shows or hides it:
//
//     setting_panel = SettingPanel::create();
//     addChild(setting_panel, 50);
#include <string>

#include "engine/menu.h"
#include "engine/scene.h"

class SettingPanel : public bw::Layer {
  public:
    /// Tag of the home button.
    static constexpr int kHomeTag = 8988;

    /// A new autoreleased panel, or null when it cannot be made.
    static SettingPanel* create();
    bool init() override;
    std::string getClassName() const override { return "SettingPanel"; }

    /// The menu callback: logs "Tag %d" and acts on the sender's tag.
    void ButtonAction(bw::Ref* sender);
    /// 0.3 s after home: stops the owning chore, empties the texture cache and fades to a new
    /// level screen.
    void Navigation();
    /// "Other button.mp3".
    void TapSound();

    bw::MenuItemImage* getHomeButton() const { return home_; }

  protected:
    SettingPanel() = default;

    bw::Menu* menu_ = nullptr;
    bw::MenuItemImage* home_ = nullptr;
};
