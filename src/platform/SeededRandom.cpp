/*
 * Spreads one 64-bit seed over the four state words of the stream, then turns its words into
 * integers by plain division and into floats by scaling the top 24 bits.
 */
#include "platform/SeededRandom.h"

#include <limits>

namespace tangrelle {

namespace {

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    uint64_t state = seed;
    for (auto& word : s_) word = splitmix64(state);
}

int SeededRandom::rangeByDivision(int n) {
    auto words = [this] { return next(); };
    return RangeDraw::byDivision(n, words);
}

float SeededRandom::range(float a, float b) {
    // 24 random bits spread over [0, 1] with both ends included.
    constexpr uint64_t steps = (1u << 24) - 1;
    const uint64_t k = next() >> 40;
    if (k == 0) return a;
    // Returned as it is, since a + (b - a) can round to a neighbour of b.
    if (k == steps) return b;
    const float u = static_cast<float>(static_cast<double>(k) / static_cast<double>(steps));
    return a + (b - a) * u;
}

}  // namespace tangrelle
