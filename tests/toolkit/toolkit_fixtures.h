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
    auto n = static_cast<uint32_t>(std::lround(seconds * 8000));
    std::string b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    u32(36 + n);
    b += "WAVEfmt ";
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(8000);  // sample rate
    u32(8000);  // byte rate
    u16(1);
    u16(8);
    b += "data";
    u32(n);
    b.append(n, static_cast<char>(0x80));
    bw::FileUtils::writeFileAtomically(bw::FileUtils::instance().getWritablePath() + name, b);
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
