#pragma once
// The first scene of every launch: the launch picture over the whole window for 0.2 s, then the
// main screen without a transition. It takes no input and plays no sound.
#include <string>

#include "engine/scene.h"
#include "engine/sprite.h"

class SplashActivity : public bw::Layer {
  public:
    /// A new scene holding one splash layer.
    static bw::Scene* createScene();
    /// A new autoreleased splash layer, or null when it cannot be made.
    static SplashActivity* create();
    bool init() override;
    std::string getClassName() const override { return "SplashActivity"; }

    /// Replaces the running scene with the main screen.
    void Navigate();

  protected:
    SplashActivity() = default;

    float winWidth_ = 0;
    float winHeight_ = 0;
    bw::Sprite* splash_ = nullptr;
    float scaleX_ = 1;
    float scaleY_ = 1;
};
