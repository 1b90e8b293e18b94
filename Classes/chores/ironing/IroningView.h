#pragma once
// What the ironing's three views share: the chore's protocol (input lock, back key), the settings
// panel and the reward particles, the background with its wide-layout fit, and the opening of every
// view's initialiser. Each view is a class of its own deriving from this one.
//
//     bw::Scene* Phase5_Ironview_2::createScene() { return sceneOf<Phase5_Ironview_2>(); }
//     Phase5_Ironview_2* Phase5_Ironview_2::create() { return made(new (std::nothrow) Phase5_Ironview_2()); }
//     bool Phase5_Ironview_2::init() {
//         if (!bw::Layer::init()) return false;
//         openView();                                   // analytics, promotions, Runningview 5
//         addRewardAndSettings();
//         addBackground(this, "phase5_v2_background.png");
//         ...
//         fitWideScreen();
//     }
#include <string>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class ParticleSetup;
class SettingPanel;

class IroningView : public bw::Layer {
  public:
    // ---- protocol ----
    void Touch_Enable();
    void Touch_Disable();
    /// Input off for `seconds`, restarting this layer's pending unlock.
    void Touch_Method(float seconds);
    /// Registers the back key; 1.0 s after the initialiser.
    void EnabledKeyBack();
    /// The back key: ignored while a board is open, else back to the level screen.
    void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);

    SettingPanel* getSettingPanel() const { return setting_panel; }

  protected:
    IroningView() = default;

    /// A new scene holding one layer of the view, made by View::create() (none added when it
    /// could not be made).
    template <class View>
    static bw::Scene* sceneOf() {
        bw::Scene* scene = bw::Scene::create();
        if (auto* layer = View::create()) scene->addChild(layer);
        return scene;
    }
    /// The view just made, initialised and autoreleased; null when it could not be made.
    template <class View>
    static View* made(View* view) {
        if (!view) return nullptr;
        return bw::autoreleased(view, view->init());
    }

    /// The opening of every initialiser: the screen sent to analytics under the class name, the
    /// promotions hidden, Runningview 5.
    void openView();
    /// The reward particles, then the settings panel, both at z 50.
    void addRewardAndSettings();
    /// The background picture centred on the window and scaled to it, added to `parent`.
    void addBackground(bw::Node* parent, const std::string& file);
    /// The wide layout: the view squeezed to 0.8 across, its background stretched to 1.3.
    void fitWideScreen();

    SettingPanel* setting_panel = nullptr;
    ParticleSetup* reward_layer = nullptr;
    bw::Sprite* background = nullptr;
    bw::Vec2 touch_point;
};
