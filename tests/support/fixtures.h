#pragma once
// Small asset fixtures that tests write into the writable folder (which the asset lookups search
// too): a picture of one colour, a silent sound of a given length, a skeleton with named slots and
// animations of given lengths.
//
//     bwtest::writeWav("Boy_1_Happy.mp3", 3.0);           // an effect of it plays 3 s
//     bwtest::writeSkeleton("Dog", 100, {"body"}, {{"Idle", 1.0f}});
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace bwtest {

/// A width x height PNG of one colour under `name` in the writable folder.
void writePng(const std::string& name, int width, int height, const bw::Color4B& colour);
/// A silent 8-bit mono WAV of `seconds` under `name` in the writable folder, so an effect of it
/// plays that long unless something stops it.
void writeWav(const std::string& name, double seconds);

/// One animation of a fixture skeleton: its name and length.
struct FixtureAnim {
    std::string name;
    float seconds;
};
/// "<base>.json" and "<base>.atlas" (with its 4 x 4 page): one box of `size` x `size` standing on
/// its origin, shown by each of the named slots, and the animations.
void writeSkeleton(const std::string& base, float size, const std::vector<std::string>& slots,
                   const std::vector<FixtureAnim>& anims);

/// A bone of a fixture rig, child of the root at its point.
struct FixtureBone {
    std::string name;
    float x, y;
};
/// A slot of a fixture rig, showing a box of `size` x `size` standing on the root's origin.
struct FixtureSlot {
    std::string name;
    float size;
};
/// The same with bones under the root and a size for each slot.
void writeRig(const std::string& base, const std::vector<FixtureBone>& bones,
              const std::vector<FixtureSlot>& slots, const std::vector<FixtureAnim>& anims);

}  // namespace bwtest
