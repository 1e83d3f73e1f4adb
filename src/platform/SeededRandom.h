#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/Services.h"

namespace tangrelle {

// Exact x % n, and the rejection limit that SeededRandom::range(n) uses, without dividing at
// draw time: the quotient comes from a multiply-high by a precomputed reciprocal (the round-up
// method that is exact for every 64-bit x, Granlund & Montgomery 1994).
class RangeReducer {
public:
    constexpr RangeReducer() = default;
    constexpr explicit RangeReducer(uint64_t n) : n_(n) {
        if (n <= 1) return;  // x % 1 is 0; n == 0 is not a divisor and is never used
        const int l = std::bit_width(n - 1);  // 2^(l-1) < n <= 2^l
        shift_ = l - 1;
        // magic_ = floor(2^64 * (2^l - n) / n) + 1 by long division; 2^l - n < n (wraps to
        // 2^64 - n when l is 64, which is still the right value).
        uint64_t rem = (l == 64 ? 0 : (uint64_t{1} << l)) - n;
        uint64_t q = 0;
        for (int i = 0; i < 64; ++i) {
            const bool carry = (rem >> 63) != 0;
            rem <<= 1;
            q <<= 1;
            if (carry || rem >= n) {
                rem -= n;
                q |= 1;
            }
        }
        magic_ = q + 1;
        const uint64_t max = std::numeric_limits<uint64_t>::max();
        limit_ = max - mod(max);
    }

    constexpr uint64_t divisor() const { return n_; }
    // Draws at or above this value are rejected so every residue is equally likely.
    constexpr uint64_t limit() const { return limit_; }
    constexpr uint64_t mod(uint64_t x) const {
        if (n_ <= 1) return 0;
        const uint64_t t = mulhi(magic_, x);
        const uint64_t quotient = (t + ((x - t) >> 1)) >> shift_;
        return x - quotient * n_;
    }

private:
    static constexpr uint64_t mulhi(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
        __extension__ using u128 = unsigned __int128;
        return static_cast<uint64_t>((static_cast<u128>(a) * b) >> 64);
#else
        const uint64_t aLo = a & 0xffffffffu, aHi = a >> 32, bLo = b & 0xffffffffu, bHi = b >> 32;
        const uint64_t lo = aLo * bLo, mid1 = aHi * bLo, mid2 = aLo * bHi;
        const uint64_t cross = (lo >> 32) + (mid1 & 0xffffffffu) + mid2;
        return aHi * bHi + (mid1 >> 32) + (cross >> 32);
#endif
    }

    uint64_t n_ = 1;
    uint64_t magic_ = 0;
    uint64_t limit_ = std::numeric_limits<uint64_t>::max();
    int shift_ = 0;
};

// Reducers for range(n), n below 257, built at compile time (read-only).
inline constexpr std::array<RangeReducer, 257> SMALL_RANGE_REDUCERS = [] {
    std::array<RangeReducer, 257> table{};
    for (std::size_t n = 1; n < table.size(); ++n) table[n] = RangeReducer(n);
    return table;
}();

// range(n) on a source of uniform 64-bit words (`next()` gives the next one), the way
// SeededRandom and SeededBlockStream both draw it: a word in the top partial block of the
// 64-bit range is refused and the next one taken, so every value is equally likely; small n
// use the table of reducers (same values as dividing).
struct RangeDraw {
    static constexpr uint64_t limitOf(uint64_t n) {
        constexpr uint64_t max = std::numeric_limits<uint64_t>::max();
        return max - max % n;
    }
    // The first word below limit.
    template <class Next>
    static uint64_t wordBelow(uint64_t limit, Next& next) {
        uint64_t x = next();
        while (x >= limit) x = next();
        return x;
    }
    template <class Next>
    static int range(int n, Next& next) {
        if (n <= 0) return 0;
        if (n >= static_cast<int>(SMALL_RANGE_REDUCERS.size())) return byDivision(n, next);
        const RangeReducer& r = SMALL_RANGE_REDUCERS[static_cast<std::size_t>(n)];
        return static_cast<int>(r.mod(wordBelow(r.limit(), next)));
    }
    // The plain formula (two divisions).
    template <class Next>
    static int byDivision(int n, Next& next) {
        if (n <= 0) return 0;
        const uint64_t bound = static_cast<uint64_t>(n);
        return static_cast<int>(wordBelow(limitOf(bound), next) % bound);
    }
    // For a divisor known when compiling (the division becomes a multiplication).
    template <int N, class Next>
    static int rangeOf(Next& next) {
        static_assert(N > 1);
        return static_cast<int>(wordBelow(limitOf(N), next) % N);
    }
    // Moves the source on as `times` draws of range(n) would, without working out the values.
    template <class Next>
    static void skip(int n, int times, Next& next) {
        if (n <= 0) return;
        if (n >= static_cast<int>(SMALL_RANGE_REDUCERS.size())) {
            for (int k = 0; k < times; ++k) byDivision(n, next);
            return;
        }
        const uint64_t limit = SMALL_RANGE_REDUCERS[static_cast<std::size_t>(n)].limit();
        // Four draws a turn: the loop's own count and test are a good part of a draw's work.
        int k = 0;
        for (; k + 4 <= times; k += 4) {
            wordBelow(limit, next);
            wordBelow(limit, next);
            wordBelow(limit, next);
            wordBelow(limit, next);
        }
        for (; k < times; ++k) wordBelow(limit, next);
    }
};

// Deterministic random source (xoshiro256** seeded through splitmix64): the same seed gives
// the same draws on every compiler and machine, which the stage tools rely on. range(n) is
// uniform by rejecting the top partial block of the 64-bit range and returns x % n; small n
// take a table of reducers instead of two divisions per draw (same results).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed);
    // Goes on from the four state words of a stream position (not all zero).
    explicit SeededRandom(const std::array<uint64_t, 4>& state) : s_{state[0], state[1], state[2], state[3]} {}
    // The four state words of the stream's position.
    std::array<uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

    int range(int n) override {
        auto words = [this] { return next(); };
        return RangeDraw::range(n, words);
    }
    float range(float a, float b) override;

    // Leaves the state as `times` calls of range(n) would, without working out the values.
    void skipRange(int n, int times) {
        auto words = [this] { return next(); };
        RangeDraw::skip(n, times, words);
    }

    // `times` draws of range(n) into out: the values and the state that `times` calls of
    // range(n) give, with the reducer looked up once.
    void fillRange(int n, int* out, int times) {
        if (n <= 1 || n >= static_cast<int>(SMALL_RANGE_REDUCERS.size())) {
            for (int k = 0; k < times; ++k) out[k] = range(n);
            return;
        }
        const RangeReducer& r = SMALL_RANGE_REDUCERS[static_cast<std::size_t>(n)];
        auto words = [this] { return next(); };
        for (int k = 0; k < times; ++k) out[k] = static_cast<int>(r.mod(RangeDraw::wordBelow(r.limit(), words)));
    }

    // The same for a divisor known when compiling (the division becomes a multiplication).
    template <int N>
    void fillRangeOf(int* out, int times) {
        forEachRangeOf<N>(times, [&out](int value) { *out++ = value; });
    }

    // `times` draws of range(N) (N known when compiling), each handed to visit as it is made,
    // so the caller's work on a value overlaps the making of the next ones.
    template <int N, class Visit>
    void forEachRangeOf(int times, Visit&& visit) {
        auto words = [this] { return next(); };
        for (int k = 0; k < times; ++k) visit(RangeDraw::rangeOf<N>(words));
    }

    uint64_t next() {
        const uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }

    // The plain formula (two divisions), used for n beyond the table; also the reference
    // the table is tested against.
    int rangeByDivision(int n);

private:
    uint64_t s_[4];
};

}  // namespace tangrelle
