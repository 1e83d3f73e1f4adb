#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "generator/StepBits.h"
#include "platform/SeededRandom.h"

namespace tangrelle {
namespace {

// Every set bit of each word, in order, by the portable form and by the instruction form
// (where the processor has the instructions), against walking the bits.
TEST(StepBits, CountAndNthAgreeWithWalkingTheBits) {
    std::vector<uint64_t> words = {1, uint64_t{1} << 63, ~uint64_t{0}, 0x8000000000000001u,
                                   0x5555555555555555u, 0xaaaaaaaaaaaaaaaau, 0xff000000000000ffu,
                                   0x00ff00ff00ff00ffu, 0x0000000100000000u, 0xfe00000000000000u};
    SeededRandom random(5);
    for (int i = 0; i < 200; ++i) {
        // Sparse and dense words, as the candidate cells of nearly full and nearly empty boards.
        const uint64_t a = random.next(), b = random.next();
        words.push_back(i % 2 ? a & b & random.next() : a | b);
    }
    const StepBits::Instructions here = StepBits::available();
    for (uint64_t x : words) {
        std::vector<int> set;
        for (int i = 0; i < 64; ++i)
            if ((x >> i) & 1) set.push_back(i);
        ASSERT_EQ(StepBits::count(x), static_cast<int>(set.size())) << std::hex << x;
        if (here.bits) {
            ASSERT_EQ(StepBits::countByInstruction(x), static_cast<int>(set.size())) << std::hex << x;
        }
        for (int k = 0; k < static_cast<int>(set.size()); ++k) {
            ASSERT_EQ(StepBits::nth(x, k), set[static_cast<std::size_t>(k)]) << std::hex << x << " k " << k;
            if (here.bits) {
                ASSERT_EQ(StepBits::nthByInstruction(x, k), set[static_cast<std::size_t>(k)]) << std::hex << x << " k " << k;
            }
        }
    }
}

// A list of masks with entries that never fit (panels off the board), a board with a single
// cell taken, an empty one and masks that need one taken cell: the portable and the vector
// form (where the processor has it) give the bits of testing each mask.
TEST(StepBits, FittingByVectorAgreesWithThePortableTest) {
    SeededRandom random(9);
    std::array<uint64_t, StepBits::LIST> masks{};
    for (int round = 0; round < 300; ++round) {
        for (int j = 0; j < StepBits::LIST; ++j) {
            uint64_t m = 0;
            for (int c = 0; c < 1 + random.range(5); ++c) m |= uint64_t{1} << random.range(64);
            masks[static_cast<std::size_t>(j)] = random.range(4) == 0 ? StepBits::NEVER : m;
        }
        const uint64_t frees[] = {0, ~(uint64_t{1} << random.range(64)), random.next() | random.next(),
                                  random.next(), ~masks[static_cast<std::size_t>(round % StepBits::LIST)]};
        for (uint64_t free : frees) {
            uint64_t expected = 0;
            for (int j = 0; j < StepBits::LIST; ++j) {
                const uint64_t m = masks[static_cast<std::size_t>(j)];
                if (m != StepBits::NEVER && (m & ~free) == 0) expected |= uint64_t{1} << j;
            }
            ASSERT_EQ(StepBits::fitting(masks.data(), free), expected) << "round " << round;
            if (StepBits::available().vectors) {
                ASSERT_EQ(StepBits::fittingByVector(masks.data(), free), expected) << "round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace tangrelle
