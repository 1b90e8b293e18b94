#pragma once
// The game's one source of random numbers: uniform 32-bit draws from a seedable generator, so a
// test or a script that seeds it replays the same game.
#include <cstdint>

namespace bw {

class Random {
public:
    static void seed(uint32_t s);
    /// A uniform number in [0, 2^32).
    static uint32_t next();
    /// A uniform float in [0, 1).
    static float nextFloat();
};

}  // namespace bw
