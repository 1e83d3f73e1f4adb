#pragma once

#include <array>
#include <cstdint>

// TableFollower needs GCC's __builtin_shuffle with an index vector known only at run time.
#if defined(__GNUC__) && !defined(__clang__)
#define TANGRELLE_TABLE_FOLLOWER 1
#endif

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

    // Followed forward instead, one step at a time: up to FOLLOWED entries (distinct positions
    // below CAPACITY). A step with pick p sends p to 0 and moves the positions below p up by one.
    static constexpr int FOLLOWED = 16;
    class Follower {
    public:
        explicit Follower(const std::array<int8_t, FOLLOWED>& positions) {
            for (int i = 0; i < FOLLOWED; ++i) x_[i] = positions[static_cast<std::size_t>(i)];
        }
        void step(int pick) {
#if defined(__GNUC__)
            // Signed bytes (positions stay below 128), which compare in one instruction. The
            // pick in every lane comes from a table: one load instead of a chain of shuffles.
            Lanes p;
            __builtin_memcpy(&p, SPLATS.lanes[static_cast<std::size_t>(pick)], sizeof p);
            const Lanes below = x_ < p;  // all ones where x < p
            const Lanes picked = x_ == p;
            x_ = (x_ - below) & ~picked;
#else
            for (int8_t& x : x_) x = x == pick ? 0 : x < pick ? static_cast<int8_t>(x + 1) : x;
#endif
        }
        std::array<int8_t, FOLLOWED> positions() const {
            std::array<int8_t, FOLLOWED> out;
            for (int i = 0; i < FOLLOWED; ++i) out[static_cast<std::size_t>(i)] = x_[i];
            return out;
        }

    private:
#if defined(__GNUC__)
        typedef int8_t Lanes __attribute__((vector_size(FOLLOWED)));
        struct Splats {
            alignas(FOLLOWED) int8_t lanes[CAPACITY][FOLLOWED];
        };
        static constexpr Splats SPLATS = [] {
            Splats t{};
            for (int p = 0; p < CAPACITY; ++p)
                for (int i = 0; i < FOLLOWED; ++i) t.lanes[p][i] = static_cast<int8_t>(p);
            return t;
        }();
        Lanes x_;
#else
        int8_t x_[FOLLOWED];
#endif
    };

#ifdef TANGRELLE_TABLE_FOLLOWER
    // The same with each step one byte permute: a table row per pick, entry x of row p the
    // position that x moves to. Where the processor permutes bytes from a 64-byte table in one
    // instruction (AVX-512 VBMI), the chain of steps waits for that one instruction a step,
    // against three for Follower; elsewhere the permute is made of several and this is slower.
    struct TableFollower {
        static constexpr int ROW = 32;
        typedef int8_t Row __attribute__((vector_size(ROW)));  // the positions, in lanes 0..15
        // (By reference: a 32-byte vector passed by value is passed differently with AVX.)
        static void start(Row& x, const std::array<int8_t, FOLLOWED>& positions) {
            x = Row{};
            for (int i = 0; i < FOLLOWED; ++i) x[i] = positions[static_cast<std::size_t>(i)];
        }
        __attribute__((always_inline)) static void step(Row& x, int pick) {
            Row low, high;
            __builtin_memcpy(&low, ROWS.rows[static_cast<std::size_t>(pick)], sizeof low);
            __builtin_memcpy(&high, ROWS.rows[static_cast<std::size_t>(pick)] + ROW, sizeof high);
            x = __builtin_shuffle(low, high, x);  // positions < 64
        }
        static std::array<int8_t, FOLLOWED> positions(const Row& x) {
            std::array<int8_t, FOLLOWED> out;
            for (int i = 0; i < FOLLOWED; ++i) out[static_cast<std::size_t>(i)] = x[i];
            return out;
        }

    private:
        struct Rows {
            alignas(64) int8_t rows[CAPACITY][2 * ROW];
        };
        static constexpr Rows ROWS = [] {
            Rows t{};
            for (int p = 0; p < CAPACITY; ++p)
                for (int x = 0; x < 2 * ROW; ++x)
                    t.rows[p][x] = static_cast<int8_t>(x == p ? 0 : x < p ? x + 1 : x);
            return t;
        }();
    };
#endif

private:
#if defined(__GNUC__)
    static constexpr int LANES = 16;
    static constexpr int PARTS = CAPACITY / LANES;
    typedef uint8_t Lanes __attribute__((vector_size(LANES)));
#endif
};

}  // namespace tangrelle
