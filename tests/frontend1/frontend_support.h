#pragma once
// The game launched in a test, with the main screen's nodes at hand and small asset fixtures
// written into the writable folder (which asset lookups search too).
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "game_harness.h"

class MainScreen;
class SettingPanel;
class LanguageSelection;

namespace fe1 {

class Game : public bwtest::GameHarness {
  public:
    /// Launches and steps to the first frame of the main screen (the splash lasts 0.2 s).
    void launchToMainScreen();

    /// The running scene's main screen, or null.
    MainScreen* mainScreen() const;
    SettingPanel* panel() const;
    LanguageSelection* popup() const;
    /// Taps at the node's position, in world (design) units.
    void tapNode(const bw::Node* node);

    /// Names of the scene events so far.
    std::vector<std::string> sceneNames() const;
    /// Number of host calls of `method`.
    size_t hostCount(const std::string& method) const;
    /// Number of log events with exactly this text.
    size_t logCount(const std::string& text) const;
    /// Number of effects started from `file`.
    size_t soundCount(const std::string& file) const;
};

/// The node's position in world (design) units.
bw::Vec2 worldPosition(const bw::Node* node);

/// A width x height PNG of one opaque colour in `dir`.
void writePng(const std::string& dir, const std::string& name, int width, int height,
              const bw::Color4B& colour);

/// One animation of a fixture skeleton: its name and length.
struct Anim {
    std::string name;
    float seconds;
};
/// "<base>.json" and "<base>.atlas" of a skeleton whose pose is one box of `size` x `size`
/// centred on its origin, with the given animations.
void writeSkeleton(const std::string& dir, const std::string& base, float size,
                   const std::vector<Anim>& anims);

}  // namespace fe1
