#pragma once
// The main screen, standing empty until the front end fills it.
#include <string>

#include "engine/scene.h"

class MainScreen : public bw::Layer {
  public:
    /// A new scene holding one main-screen layer.
    static bw::Scene* createScene();
    /// A new autoreleased main-screen layer, or null when it cannot be made.
    static MainScreen* create();
    bool init() override;
    std::string getClassName() const override { return "MainScreen"; }

  protected:
    MainScreen() = default;
};
