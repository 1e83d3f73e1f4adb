#pragma once

#include <array>
#include <cstdint>

namespace tangrelle {

// Where the entries of a list end up after a series of steps "move the entry at position p to
// the front". Rather than shifting the list at every step, every final position is followed
// back through the steps, all positions at once: a position q after a step with pick p was
// p before it when q is 0, q - 1 when 1 <= q <= p, and q when q > p. The positions travel in
// byte vectors, so a step is a few vector operations whatever the list length.
class FrontMoves {
public:
    static constexpr int CAPACITY = 48;  // list length, and picks below it

    // origin[i] = position in the starting list of the entry that ends at position i.
    static std::array<int8_t, CAPACITY> trace(const int* picks, int pickCount) {
        std::array<int8_t, CAPACITY> origin;
#if defined(__GNUC__)
        Lanes q[PARTS];
        for (int part = 0; part < PARTS; ++part)
            for (int i = 0; i < LANES; ++i) q[part][i] = static_cast<uint8_t>(part * LANES + i);
        for (int k = pickCount - 1; k >= 0; --k) {
            const uint8_t p = static_cast<uint8_t>(picks[k]);
#pragma GCC unroll 4
            for (int part = 0; part < PARTS; ++part) {
                // Unsigned bytes: min(q - 1, p) is p for q = 0 (q - 1 wraps to 255), q - 1 for
                // 1 <= q <= p and p above; max(q, p) - p adds back q - p above p.
                const Lanes down = q[part] - 1;
                const Lanes low = down < p ? down : p;
                const Lanes high = q[part] > p ? q[part] : p;
                q[part] = low + (high - p);
            }
        }
        for (int part = 0; part < PARTS; ++part)
            for (int i = 0; i < LANES; ++i)
                origin[static_cast<std::size_t>(part * LANES + i)] = static_cast<int8_t>(q[part][i]);
#else
        for (int i = 0; i < CAPACITY; ++i) {
            int q = i;
            for (int k = pickCount - 1; k >= 0; --k) q = q == 0 ? picks[k] : q <= picks[k] ? q - 1 : q;
            origin[static_cast<std::size_t>(i)] = static_cast<int8_t>(q);
        }
#endif
        return origin;
    }

    // Followed forward instead: positions[i] of up to FOLLOWED entries (distinct, below
    // CAPACITY) before the steps become their positions after them. A step with pick p sends p
    // to 0 and moves the positions below p up by one.
    static constexpr int FOLLOWED = 16;
    static std::array<int8_t, FOLLOWED> follow(const int* picks, int pickCount,
                                               const std::array<int8_t, FOLLOWED>& positions) {
        std::array<int8_t, FOLLOWED> out;
#if defined(__GNUC__)
        Lanes x;
        for (int i = 0; i < LANES; ++i) x[i] = static_cast<uint8_t>(positions[static_cast<std::size_t>(i)]);
        for (int k = 0; k < pickCount; ++k) {
            const uint8_t p = static_cast<uint8_t>(picks[k]);
            const Lanes below = x < p;   // all ones where x < p
            const Lanes picked = x == p;
            x = (x - below) & ~picked;
        }
        for (int i = 0; i < LANES; ++i) out[static_cast<std::size_t>(i)] = static_cast<int8_t>(x[i]);
#else
        for (int i = 0; i < FOLLOWED; ++i) {
            int x = positions[static_cast<std::size_t>(i)];
            for (int k = 0; k < pickCount; ++k) x = x == picks[k] ? 0 : x < picks[k] ? x + 1 : x;
            out[static_cast<std::size_t>(i)] = static_cast<int8_t>(x);
        }
#endif
        return out;
    }

private:
#if defined(__GNUC__)
    static constexpr int LANES = 16;
    static constexpr int PARTS = CAPACITY / LANES;
    typedef uint8_t Lanes __attribute__((vector_size(LANES)));
#endif
};

}  // namespace tangrelle
