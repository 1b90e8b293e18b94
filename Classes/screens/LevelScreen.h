#pragma once
// The level screen, standing empty until the front end fills it: the hub every chore returns to.
#include <string>

#include "engine/scene.h"

class LevelScreen : public bw::Layer {
  public:
    /// A new scene holding one level-screen layer.
    static bw::Scene* createScene();
    /// A new autoreleased level-screen layer, or null when it cannot be made.
    static LevelScreen* create();
    bool init() override;
    std::string getClassName() const override { return "LevelScreen"; }

  protected:
    LevelScreen() = default;
};
