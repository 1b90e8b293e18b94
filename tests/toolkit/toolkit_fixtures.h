#pragma once
// Tiny fixtures the toolkit tests write into the harness's writable folder, which the file
// utilities search after the asset path.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/plist.h"
#include "engine/skeleton_animation.h"
#include "fixtures.h"

namespace toolkit_test {

/// An opaque PNG of w x h pixels under `name`.
inline void writePng(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    bw::Image img;
    img.initWithRawData(w, h, px.data());
    img.saveToFile(bw::FileUtils::instance().getWritablePath() + name, true);
}

/// A silent 8-bit mono WAV of `seconds` under `name` (any extension: sounds are known by content),
/// so an effect of it ends by itself after that long.
inline void writeWav(const std::string& name, double seconds) {
    bwtest::writeWav(name, seconds);
}

/// A small particle description under `name`: 20 particles of 0.2 s for 0.5 s.
inline void writeParticle(const std::string& name) {
    bw::ValueMap m{
        {"maxParticles", bw::Value(20)},      {"duration", bw::Value(0.5)},
        {"particleLifespan", bw::Value(0.2)}, {"startParticleSize", bw::Value(10.0)},
        {"emitterType", bw::Value(0)},
    };
    bw::writeValueMapToFile(m, bw::FileUtils::instance().getWritablePath() + name);
}

inline const std::string kSkeletonDir = std::string(BW_FIXTURES_DIR) + "/skeleton/";

/// The two-bone fixture skeleton (bones "root" and "hand"; animations "blink" 0.5 s, "wave" 1 s,
/// "walk" 2 s), loaded straight from its files.
inline bw::SkeletonAnimation* hero() {
    return bw::SkeletonAnimation::createWithJsonFile(kSkeletonDir + "hero.json", kSkeletonDir + "hero.atlas");
}

}  // namespace toolkit_test
