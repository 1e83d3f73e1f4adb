#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/SeededRandom.h"

namespace tangrelle {

// The draws of a SeededRandom, the same values and the same state after them, with the raw
// words made ahead in blocks. The generator's search makes a hundred draws for each step it
// takes and most of those only move the stream on, so making the words eight at a time in
// vector lanes, and moving past a hundred of them by a count, is most of its speed.
//
// A block is 8 lanes x 4096 steps: lane i makes words [4096 i, 4096 i + 4096) of the block,
// so each lane starts from the stream's state 4096 i words on. Those states come from jump
// tables (the generator is linear over GF(2): a jump of k words is a 256 x 256 bit matrix,
// applied a nibble at a time). A word at or above 2^64 - 256 could be refused by range(n)
// for n up to 256, so a block holding one is drawn from word by word; otherwise a draw that
// is not looked at is a step of the position.
class SeededBlockStream {
public:
    // Which vector width makes the words; Auto takes the widest the processor has (Scalar
    // elsewhere). The others are for the tests, which compare them.
    enum class Kernel { Auto, Scalar, Avx2, Avx512 };
    static bool supported(Kernel kernel);
    // Whether Auto makes the words in vector lanes here. Without, making them one lane at a
    // time costs more than a SeededRandom's own draws: use those instead.
    static bool vectorized();

    explicit SeededBlockStream(const std::array<uint64_t, 4>& state, Kernel kernel = Kernel::Auto);
    // Goes on from another position, keeping the block's memory (256 KB, which a fresh
    // stream would have to be given by the system again).
    void restart(const std::array<uint64_t, 4>& state);

    // As SeededRandom::range(n).
    int range(int n) {
        auto words = [this] { return nextWord(); };
        return RangeDraw::range(n, words);
    }
    // As SeededRandom::skipRange(n, times).
    void skipRange(int n, int times) {
        // Where no word of the block can be refused, each draw takes one word.
        if (!risky_ && times <= BLOCK - pos_ && n > 0 && n < static_cast<int>(SMALL_RANGE_REDUCERS.size())) pos_ += times;
        else skipRangeSlowly(n, times);
    }
    // As SeededRandom::fillRange.
    void fillRange(int n, int* out, int times) {
        for (int k = 0; k < times; ++k) out[k] = range(n);
    }
    // As SeededRandom::forEachRangeOf<N>: `times` draws of range(N), each handed to visit.
    template <int N, class Visit>
    void forEachRangeOf(int times, Visit&& visit) {
        static_assert(N > 1);
        if (const uint64_t* lane = takeLaneWords(times)) {
            for (int k = 0; k < times; ++k) visit(static_cast<int>(lane[static_cast<std::size_t>(k) * LANES] % N));
            return;
        }
        auto words = [this] { return nextWord(); };
        for (int k = 0; k < times; ++k) visit(RangeDraw::rangeOf<N>(words));
    }
    // Where the next `times` draws of range(n <= 256) take one word each, read from one lane
    // (no word of the block can be refused, and they do not run past the lane): the first of
    // those words, the others following it LANES words apart, with the draws counted as made.
    // Else null, and nothing drawn.
    const uint64_t* takeLaneWords(int times) {
        if (risky_ || (pos_ & (STEPS - 1)) + times > STEPS || pos_ >= BLOCK) return nullptr;
        const uint64_t* lane = &words_[static_cast<std::size_t>(((pos_ & (STEPS - 1)) << 3) | (pos_ >> STEP_BITS))];
        pos_ += times;
        return lane;
    }
    template <int N>
    void fillRangeOf(int* out, int times) {
        forEachRangeOf<N>(times, [&out](int value) { *out++ = value; });
    }

    // The state a SeededRandom would have after the same draws.
    std::array<uint64_t, 4> state() const;

    static constexpr int LANES = 8;
    static constexpr int STEP_BITS = 12;
    static constexpr int STEPS = 1 << STEP_BITS;   // words a lane makes per block
    static constexpr int BLOCK = LANES * STEPS;

private:
    uint64_t nextWord() {
        if (pos_ == BLOCK) refill();
        const int j = pos_++;
        return words_[static_cast<std::size_t>(((j & (STEPS - 1)) << 3) | (j >> STEP_BITS))];
    }
    void skipRangeSlowly(int n, int times);
    void refill();

    using Lanes = std::array<std::array<uint64_t, LANES>, 4>;   // [state word][lane]
    Kernel kernel_;
    Lanes next_{};     // the lanes' states at the start of the next block
    Lanes starts_{};   // at the start of the block in words_
    int pos_ = BLOCK;  // words of words_ used
    bool risky_ = false;   // words_ holds a word that range(n <= 256) could refuse
    std::unique_ptr<uint64_t[]> words_;   // BLOCK words, word j of the block at [j % STEPS][j / STEPS]
};

}  // namespace tangrelle
