#pragma once
// The iris transition of the game's screen changes: a round opening closes on the centre of the
// outgoing screen, the screens swap while it is closed, and it opens again over the incoming one.
//
// The iris is the picture "TransitionRoundFade.png" (the window covered but for a round opening),
// scaled about the window centre from 17 to 1 in the first half of the duration and back to 17 in
// the second. Input is off from the transition's enter until its exit (the engine's transition
// turns it back on, whatever lock the old screen held).
//
//     bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f,
//     LevelScreen::createScene()));
#include "engine/transition.h"

class TransitionRoundFade : public bw::TransitionScene {
  public:
    /// Tag of the iris sprite inside the transition (the bit pattern 0xFADEFADE).
    static constexpr int kIrisTag = static_cast<int>(0xFADEFADEu);
    /// Scale at which the opening shows the whole window.
    static constexpr float kOpenScale = 17.0f;

    /// A transition of `duration` seconds to `scene`; null without a scene.
    static TransitionRoundFade* create(float duration, bw::Scene* scene);
    /// The same with a colour, which is kept (alpha 0) but changes nothing drawn.
    static TransitionRoundFade* create(float duration, bw::Scene* scene, const bw::Color3B& color);
    ~TransitionRoundFade() override;

    virtual bool initWithDuration(float duration, bw::Scene* scene, const bw::Color3B& color);
    bool initWithDuration(float duration, bw::Scene* scene) override;
    std::string getClassName() const override { return "TransitionRoundFade"; }

    void onEnter() override;
    void onExit() override;

    const bw::Color4B& getFadeColor() const { return color_; }

  protected:
    TransitionRoundFade() = default;
    bw::Color4B color_;
};
