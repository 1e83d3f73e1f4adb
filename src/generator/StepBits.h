#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace tangrelle {

// The bit work on a search step's critical path: counting the candidate cells, taking the
// k-th of them, and testing a contact list's 40 masks against the free cells. Portable forms,
// and forms with the processor's own instructions for the processors that have them (a step
// waits on each of these in turn, so their latency is most of a step's time).
class StepBits {
public:
    // std::popcount, without the library call that it becomes on an x86-64 target built
    // without the popcount instruction.
    static int count(uint64_t x) {
#if defined(__x86_64__) && !defined(__POPCNT__)
        x = x - ((x >> 1) & 0x5555555555555555u);
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        return static_cast<int>((x * 0x0101010101010101u) >> 56);
#else
        return std::popcount(x);
#endif
    }

    // The position of the k-th set bit of x (k below the count), without a loop over the bits
    // before it: the pick is random, so a loop's exit would be mispredicted at every step.
    // The running count of set bits byte by byte finds the byte; a table the bit within it.
    static int nth(uint64_t x, int k) {
        constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
        uint64_t c = x - ((x >> 1) & 0x5555555555555555u);
        c = (c & 0x3333333333333333u) + ((c >> 2) & 0x3333333333333333u);
        c = (c + (c >> 4)) & 0x0f0f0f0f0f0f0f0fu;
        const uint64_t upTo = c * ONES;  // byte i: set bits in bytes 0..i, at most 64
        // High bit of byte i set where that running count is at most k: those bytes come first.
        const uint64_t done = ((static_cast<uint64_t>(k) * ONES | HIGHS) - upTo) & HIGHS;
        const int byte = static_cast<int>(((done >> 7) * ONES) >> 56);
        const int before = static_cast<int>(((upTo << 8) >> (8 * byte)) & 0xff);
        const unsigned bits = static_cast<unsigned>(x >> (8 * byte)) & 0xffu;
        return 8 * byte + BYTE_SELECT[bits][static_cast<std::size_t>(k - before)];
    }

    // Bit j set where all cells of masks[j] (j below LIST) are in free. An entry that can never
    // fit holds NEVER, every cell: free never has them all (a panel is on the board), and so
    // the test has no case of its own for it.
    static uint64_t fitting(const uint64_t* masks, uint64_t free) {
        uint64_t bits = 0;
        for (int j = 0; j < LIST; ++j) bits |= static_cast<uint64_t>((masks[j] & ~free) == 0) << j;
        return bits;
    }
    static constexpr int LIST = 40;
    static constexpr uint64_t NEVER = ~uint64_t{0};

    // Which of the instruction forms below this processor runs fast.
    struct Instructions {
        bool bits = false;     // popcnt, and a pdep that is not microcode
        bool vectors = false;  // AVX-512 for the mask test
        bool permutes = false;  // AVX-512 VBMI, for FrontMoves::TableFollower
    };
    static Instructions available();
    // As count and nth (Instructions::bits), and as fitting (Instructions::vectors); elsewhere
    // the portable forms.
    static int countByInstruction(uint64_t x);
    static int nthByInstruction(uint64_t x, int k);
    static uint64_t fittingByVector(const uint64_t* masks, uint64_t free);

private:
    // Bytes b of the 256 and ranks k below 8: the position of the k-th set bit of b (0 past
    // its last one).
    static constexpr std::array<std::array<uint8_t, 8>, 256> BYTE_SELECT = [] {
        std::array<std::array<uint8_t, 8>, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0, k = 0; i < 8; ++i)
                if ((b >> i) & 1) t[static_cast<std::size_t>(b)][static_cast<std::size_t>(k++)] = static_cast<uint8_t>(i);
        return t;
    }();
};

}  // namespace tangrelle
