#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/SeededRandom.h"

namespace tangrelle {
namespace {

constexpr uint64_t MAX = std::numeric_limits<uint64_t>::max();

// Inputs where a wrong reciprocal shows first: the ends of the 64-bit range, both sides of
// multiples of n (low, middle and top of the range) and of the rejection limit, plus many
// random words.
std::vector<uint64_t> probes(uint64_t n, SeededRandom& words) {
    std::vector<uint64_t> xs = {0, 1, 2, MAX, MAX - 1, MAX / 2, MAX / 2 + 1, uint64_t{1} << 63,
                                0xffffffffu, uint64_t{0xffffffffu} + 1};
    const uint64_t limit = MAX - MAX % n;
    for (uint64_t x : {limit - 1, limit, limit + 1, n - 1, n, n + 1}) xs.push_back(x);
    for (int k = 0; k < 64; ++k) {
        const uint64_t quotient = k < 32 ? static_cast<uint64_t>(k) : words.next() / n;
        const uint64_t m = quotient * n;
        for (uint64_t x : {m - 1, m, m + 1}) xs.push_back(x);
    }
    for (int k = 0; k < 2000; ++k) xs.push_back(words.next());
    return xs;
}

TEST(RangeReducer, MatchesDivisionForEveryTestedInput) {
    std::vector<uint64_t> divisors;
    for (uint64_t n = 1; n <= 200; ++n) divisors.push_back(n);
    const uint64_t large[] = {255, 256, 257, 1000, 65535, 65536, 65537, 1u << 20, 2147483647,
                              2147483648, 4294967295, 4294967297, 0x5555555555555555,
                              (uint64_t{1} << 63) - 1, uint64_t{1} << 63, (uint64_t{1} << 63) + 1,
                              MAX - 1, MAX};
    divisors.insert(divisors.end(), std::begin(large), std::end(large));
    SeededRandom words(2024);
    for (uint64_t n : divisors) {
        const RangeReducer r(n);
        ASSERT_EQ(r.limit(), MAX - MAX % n) << "n " << n;
        for (uint64_t x : probes(n, words)) ASSERT_EQ(r.mod(x), x % n) << "n " << n << " x " << x;
    }
}

TEST(SeededRandom, TableDrawsEqualThePlainFormula) {
    // Twin sources: one through range() (table below 257, division above), one through the
    // plain formula; they must give the same values and stay in step.
    for (int n : {1, 2, 3, 7, 35, 36, 64, 81, 200, 256, 257, 1000, 1 << 30, 2147483647}) {
        SeededRandom fast(static_cast<uint64_t>(n)), plain(static_cast<uint64_t>(n));
        for (int k = 0; k < 3000; ++k) ASSERT_EQ(fast.range(n), plain.rangeByDivision(n)) << "n " << n;
        EXPECT_EQ(fast.next(), plain.next());
    }
}

TEST(SeededRandom, SkippedDrawsLeaveTheStateOfMadeOnes) {
    for (int n : {-1, 0, 1, 36, 256, 257, 100000}) {
        SeededRandom skipped(5), made(5);
        skipped.skipRange(n, 100);
        for (int k = 0; k < 100; ++k) made.range(n);
        EXPECT_EQ(skipped.next(), made.next()) << "n " << n;
    }
}

// A state whose next output is x: output = rotl(s1 * 5, 7) * 9, undone with the inverses of
// 9 and 5 modulo 2^64.
SeededRandom stateGiving(uint64_t x) {
    auto inverse = [](uint64_t a) {
        uint64_t inv = a;
        for (int i = 0; i < 6; ++i) inv *= 2 - a * inv;
        return inv;
    };
    const uint64_t s1 = std::rotr(x * inverse(9), 7) * inverse(5);
    return SeededRandom(std::array<uint64_t, 4>{0x0123456789abcdefull, s1, 0x0fedcba987654321ull, 42});
}

// Batch draws give the values and leave the state of one call per draw, also when the
// first draw falls in the rejected top block (made to happen here: by chance it is one
// in 2^59 or rarer).
TEST(SeededRandom, BatchDrawsMatchSingleDrawsAlsoAcrossARejectedWord) {
    for (int n : {2, 3, 35, 36, 64, 81, 200}) {
        const uint64_t limit = MAX - MAX % static_cast<uint64_t>(n);
        for (bool rejected : {false, true}) {
            SCOPED_TRACE("n " + std::to_string(n) + (rejected ? " rejected first" : ""));
            auto start = [&] { return rejected ? stateGiving(limit + (MAX - limit) / 2) : SeededRandom(uint64_t(n)); };
            if (rejected) {
                SeededRandom probe = start();
                ASSERT_GE(probe.next(), limit);
            }
            SeededRandom single = start(), batch = start(), skipped = start();
            std::vector<int> one, many(50);
            for (int k = 0; k < 50; ++k) one.push_back(single.range(n));
            batch.fillRange(n, many.data(), 50);
            EXPECT_EQ(many, one);
            skipped.skipRange(n, 50);
            const uint64_t after = single.next();
            EXPECT_EQ(batch.next(), after);
            EXPECT_EQ(skipped.next(), after);
            if (n == 35 || n == 36) {
                SeededRandom fixed = start();
                std::vector<int> fixedMany(50);
                if (n == 35) fixed.fillRangeOf<35>(fixedMany.data(), 50);
                else fixed.fillRangeOf<36>(fixedMany.data(), 50);
                EXPECT_EQ(fixedMany, one);
                EXPECT_EQ(fixed.next(), after);
                SeededRandom visited = start();
                std::vector<int> seen;
                auto keep = [&seen](int v) { seen.push_back(v); };
                if (n == 35) visited.forEachRangeOf<35>(50, keep);
                else visited.forEachRangeOf<36>(50, keep);
                EXPECT_EQ(seen, one);
                EXPECT_EQ(visited.next(), after);
            }
        }
    }
}

}  // namespace
}  // namespace tangrelle
