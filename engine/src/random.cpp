/*
 * Draws all numbers from one shared Mersenne Twister, so the same seed and calls repeat the same
 * sequence.
 */
#include "engine/random.h"

#include <random>

namespace bw {

namespace {
std::mt19937& generator() {
    static std::mt19937 g(1u);
    return g;
}
}  // namespace

void Random::seed(uint32_t s) { generator().seed(s); }
uint32_t Random::next() { return static_cast<uint32_t>(generator()()); }
// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Random::nextFloat() { return static_cast<float>(next() >> 8) / 16777216.0f; }

}  // namespace bw
