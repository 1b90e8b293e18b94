#pragma once
// The cake baking chore (activity 7), standing in until the chore itself is built: the scene the
// level screen opens for it, with its analytics name, the settings panel's home button, the chosen
// character's greeting, the back key, and the great-job popup that ends the chore (a test or the
// chore's last step calls CreateGreatJobPopup).
#include <string>

#include "app/GreatJobPopup.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"

class HintAnimation;
class ParticleSetup;
class SettingPanel;

class CookingView : public bw::Layer {
  public:
    /// A new scene holding one layer of the chore; its initialiser sets Runningview to 7.
    static bw::Scene* createScene();
    /// A new autoreleased layer of the chore, or null when it cannot be made.
    static CookingView* create();
    bool init() override;
    std::string getClassName() const override { return "CookingView"; }

    /// Input off for `seconds`; a pending unlock of this layer stands (its deadline wins).
    void SetTouchWithDuration(float seconds);
    /// The opening voice (none yet).
    void Start_Vocal();
    /// Registers the back key; scheduled 1.0 s after the initialiser.
    void EnabledKeyBack();
    /// The back key: ignored while a board is open, else back to the level screen.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);
    /// Empties the texture cache and replaces the scene with the level screen, without a transition;
    /// it uses nothing of the layer, so any layer may schedule it.
    static void Navigation();
    /// The greeting, one second later than the usual one and without a lock of its own.
    void character_entry();
    /// The end of the chore.
    void CreateGreatJobPopup();

    SettingPanel* getSettingPanel() const { return setting_panel_; }
    ParticleSetup* getRewardLayer() const { return reward_layer_; }
    bw::SkeletonAnimation* getCharacter() const { return character_; }
    const bw::Vec2& getTouchPoint() const { return touch_point_; }
    const GreatJobPopup::Nodes& getPopup() const { return popup_; }

  protected:
    CookingView() = default;
    /// The cake's popup values; its nodes are built by the initialiser.
    static GreatJobPopup::Params popupParams();

    ParticleSetup* reward_layer_ = nullptr;
    HintAnimation* hint_layer_ = nullptr;
    SettingPanel* setting_panel_ = nullptr;
    bw::SkeletonAnimation* character_ = nullptr;
    bw::Vec2 touch_point_;
    GreatJobPopup::Nodes popup_;
};
