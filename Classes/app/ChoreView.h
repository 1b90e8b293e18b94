#pragma once
// A small base for a chore's views: what every view repeats around its play. The chore's protocol
// (input lock, back key), the settings panel and the reward particles, the background with its
// wide-layout fit, the opening of the initialiser, and the making of the view and its scene. Each
// view stays a class of its own in its own files, deriving from this one.
//
//     bw::Scene* Phase5_Ironview_2::createScene() { return sceneOf<Phase5_Ironview_2>(); }
//     Phase5_Ironview_2* Phase5_Ironview_2::create() { return made(new (std::nothrow) Phase5_Ironview_2()); }
//     bool Phase5_Ironview_2::init() {
//         if (!bw::Layer::init()) return false;
//         openView(5);                                  // analytics, promotions, Runningview 5
//         addRewardAndSettings();
//         addBackground(this, "phase5_v2_background.png");
//         ...
//         fitWideScreen();
//     }
//
// A view whose layers stand in another order or depth calls addRewardLayer(z) and
// addSettingPanel() on their own, and may set `background` itself.
#include <string>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class ParticleSetup;
class SettingPanel;

class ChoreView : public bw::Layer {
  public:
    // ---- protocol ----
    void Touch_Enable();
    void Touch_Disable();
    /// Input off for `seconds`, restarting this layer's pending unlock.
    void Touch_Method(float seconds);
    /// Registers the back key (the views do it 1.0 s after their initialiser).
    void EnabledKeyBack();
    /// The back key: ignored while a board is open, else back to the level screen. A view that
    /// closes something of its own first overrides it (SceneProtocol::choreBackKey with a closer).
    virtual void onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event* event);

    // ---- what a test or a script looks at ----
    SettingPanel* getSettingPanel() const { return setting_panel; }
    ParticleSetup* getRewardLayer() const { return reward_layer; }
    bw::Sprite* getBackground() const { return background; }
    const bw::Vec2& getTouchPoint() const { return touch_point; }

  protected:
    ChoreView() = default;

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
    /// promotions hidden, Runningview set to `runningView`.
    void openView(int runningView);
    /// The reward particles at depth `z`.
    void addRewardLayer(int z);
    /// The settings panel at depth 50.
    void addSettingPanel();
    /// The reward particles, then the settings panel, both at depth 50.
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
