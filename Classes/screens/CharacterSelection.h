#pragma once
// The character screen, standing empty until the front end fills it: the play button of the main
// screen leads here.
#include <string>

#include "engine/scene.h"

class CharacterSelection : public bw::Layer {
  public:
    /// A new scene holding one character-screen layer.
    static bw::Scene* createScene();
    /// A new autoreleased character-screen layer, or null when it cannot be made.
    static CharacterSelection* create();
    bool init() override;
    std::string getClassName() const override { return "CharacterSelection"; }

  protected:
    CharacterSelection() = default;
};
