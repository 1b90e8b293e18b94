#pragma once
// What the front-end screen tests share: a fresh engine with the globals as launch leaves them
// (wide layout, I5_Width 110, the skeleton cache emptied), the game's scene replacement, small
// asset fixtures written into the writable folder (which asset lookups search too), and short
// queries on the trace and the node tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "harness.h"
#include "play_test.h"

namespace fe2 {

/// One animation of a fixture skeleton: its name and length.
struct Anim {
    std::string name;
    float seconds;
};

/// "<base>.json" and "<base>.atlas" in the writable folder: a skeleton whose pose is one box of
/// `size` x `size` standing on its origin (centred in x, from the origin up), with the given
/// animations.
void writeSkeleton(const std::string& base, float size, const std::vector<Anim>& anims);
/// A width x height opaque PNG under `name` in the writable folder.
void writePng(const std::string& name, int width, int height);
/// A silent WAV of `seconds` under `name` in the writable folder, so an effect of it plays that
/// long unless something stops it.
void writeWav(const std::string& name, double seconds);

/// The animations every character skeleton carries, each `seconds` long.
std::vector<Anim> characterAnims(float seconds);
/// The animations of Santa, each `seconds` long.
std::vector<Anim> santaAnims(float seconds);

using bwtest::kSlack;

class ScreenTest : public bwtest::PlayTest {
  protected:
    /// Globals as launch leaves them; the four characters (200 x 200, animations of 0.5 s) and
    /// Santa (100 x 100, animations of 1.0 s) written as fixtures.
    void SetUp() override;

    /// Runs `scene` as the first scene and returns its layer (its first child).
    template <class T>
    T* run(bw::Scene* scene) {
        h.runScene(scene);
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    /// The running scene's layer when it is a T (a transition's incoming scene does not count).
    template <class T>
    T* running() const {
        bw::Scene* s = h.scene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front());
    }

    size_t soundCount(const std::string& file) const { return h.trace().count("sound", {{"file", file}}); }
    size_t hostCount(const std::string& method) const {
        return h.trace().count("host", {{"method", method}});
    }
    /// Names of the scene events, in order.
    std::vector<std::string> sceneNames() const;
};

}  // namespace fe2
