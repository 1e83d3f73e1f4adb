/*
 * Holds SeededBlockStream to SeededRandom: from the same four-word state, both must give the same
 * values and end in the same state, on each kernel supported here. expectSameDraws() runs the two
 * through a random script, picked by a third generator so that the choices use up no words of the
 * pair under test. The other tests cover state() before a draw, restart(), and start states built
 * by stateGiving() so that the first word is one that range(n) refuses.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SeededBlockStream.h"
#include "platform/SeededRandom.h"

namespace tangrelle {
namespace {

using Kernel = SeededBlockStream::Kernel;

// Asks for support first, as running AVX code on a processor without it would end the test
// program. On such a machine the loops simply cover fewer kernels.
std::vector<Kernel> kernelsHere() {
    std::vector<Kernel> kernels;
    for (Kernel k : {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512})
        if (SeededBlockStream::supported(k)) kernels.push_back(k);
    return kernels;
}

// The last branch takes whatever is neither Scalar nor Avx2, so a kernel added to the enum needs
// its own case here or its failures are labelled avx512.
std::string nameOf(Kernel k) { return k == Kernel::Scalar ? "scalar" : k == Kernel::Avx2 ? "avx2" : "avx512"; }

// Replays one script of draws on a SeededRandom and on the stream: every value and the
// state after each step must agree.
void expectSameDraws(const std::array<uint64_t, 4>& start, Kernel kernel, int steps, uint64_t scriptSeed) {
    SeededRandom reference(start);
    SeededBlockStream stream(start, kernel);
    SeededRandom script(scriptSeed);
    // 255 to 257 straddle the end of SeededRandom's table of divisors; 0 and -4 check that both
    // sides treat an empty range alike, down to the words they use.
    const int sizes[] = {1, 2, 3, 35, 36, 81, 255, 256, 257, 1000, 0, -4};
    long words = 0;
    for (int step = 0; step < steps; ++step) {
        const int n = sizes[script.range(static_cast<int>(std::size(sizes)))];
        switch (script.range(5)) {
            case 0:
                ASSERT_EQ(stream.range(n), reference.range(n)) << "step " << step << " n " << n;
                ++words;
                break;
            case 1: {
                // Long skips cross the ends of blocks (32768 words).
                const int times = script.range(4) == 0 ? script.range(40000) : script.range(120);
                // About one skip in four asks for up to 39999 draws, so one call can pass a whole
                // block; the others, of at most 119, leave the position at uneven places inside
                // one.
                stream.skipRange(n, times);
                reference.skipRange(n, times);
                words += times;
                break;
            }
            case 2: {
                int a[100], b[100];
                // Gives 0 to 100, so the arrays are never overrun and an empty batch is tried too.
                // Entries from times on stay uninitialised, which is why the loop below stops
                // there.
                const int times = script.range(101);
                stream.fillRangeOf<35>(a, times);
                reference.fillRangeOf<35>(b, times);
                for (int k = 0; k < times; ++k) ASSERT_EQ(a[k], b[k]) << "step " << step;
                words += times;
                break;
            }
            case 3: {
                std::vector<int> a, b;
                const int times = script.range(101);
                stream.forEachRangeOf<36>(times, [&a](int v) { a.push_back(v); });
                reference.forEachRangeOf<36>(times, [&b](int v) { b.push_back(v); });
                ASSERT_EQ(a, b) << "step " << step;
                words += times;
                break;
            }
            default: {
                int a[50], b[50];
                const int times = script.range(51);
                stream.fillRange(n, a, times);
                reference.fillRange(n, b, times);
                for (int k = 0; k < times; ++k) ASSERT_EQ(a[k], b[k]) << "step " << step;
                words += times;
            }
        }
        // Compared at steps 0, 97, 194 and so on, so long runs of draws go by without a state()
        // call between them, yet a drift is still placed within 97 steps.
        if (step % 97 == 0) {
            ASSERT_EQ(stream.state(), reference.state()) << "step " << step;
        }
    }
    EXPECT_EQ(stream.state(), reference.state());
    EXPECT_GT(words, 4 * SeededBlockStream::BLOCK);   // several blocks were made
}

TEST(SeededBlockStream, EveryKindOfDrawMatchesSeededRandomAcrossBlocks) {
    for (Kernel kernel : kernelsHere()) {
        SCOPED_TRACE(nameOf(kernel));
        // A failed ASSERT inside expectSameDraws() ends only that call, so the next start state
        // and kernel still run.
        expectSameDraws(SeededRandom(12345).state(), kernel, 3000, 1);
        expectSameDraws(SeededRandom(0).state(), kernel, 3000, 2);
    }
}

TEST(SeededBlockStream, TheStateBeforeAnyDrawIsTheStartAndRestartGoesOnFromAnother) {
    for (Kernel kernel : kernelsHere()) {
        SCOPED_TRACE(nameOf(kernel));
        const std::array<uint64_t, 4> a = SeededRandom(7).state(), b = SeededRandom(8).state();
        SeededBlockStream stream(a, kernel);
        EXPECT_EQ(stream.state(), a);
        // Two blocks hold 65536 words, so this ends inside the third one; restart() must then drop
        // the words already made ahead from the old state.
        stream.skipRange(35, 70000);
        stream.restart(b);
        EXPECT_EQ(stream.state(), b);
        SeededRandom reference(b);
        for (int k = 0; k < 50000; ++k) ASSERT_EQ(stream.range(36), reference.range(36)) << k;
        EXPECT_EQ(stream.state(), reference.state());
    }
}

// x * inverse == 1 (mod 2^64), for odd x.
uint64_t inverseOf(uint64_t x) {
    // For odd x, x * x is 1 modulo 8, so x is its own inverse in the lowest 3 bits. Each round
    // doubles the number of right bits: 3, 6, 12, 24, 48, then all 64, with one round to spare.
    // For x = 5 the first round gives 5 * (2 - 25) = -115, and 5 * -115 = -575, which is 1 modulo
    // 64.
    uint64_t inv = x;
    for (int i = 0; i < 6; ++i) inv *= 2 - x * inv;
    return inv;
}

// A state whose first word is `word` (the word is made from the second state word alone).
std::array<uint64_t, 4> stateGiving(uint64_t word) {
    // Undoes rotl(s1 * 5, 7) * 9 from the outside in. The other three state words don't enter the
    // first output, so they can be anything; they shape only the words after it.
    const uint64_t y = word * inverseOf(9);
    const uint64_t s1 = std::rotr(y, 7) * inverseOf(5);
    return {0x0123456789abcdefull, s1, 0xfedcba9876543210ull, 0x0f1e2d3c4b5a6978ull};
}

// The top words of the range are refused by range(n) and another word is drawn; the stream
// has to see them even where it otherwise only counts its words.
TEST(SeededBlockStream, RefusedWordsAreRedrawnInEveryKindOfDraw) {
    // Words from MAX - MAX % n up are refused. MAX % 35 and MAX % 36 are both 15, so the second
    // value is the first word refused for those sizes; MAX % 256 is 255, so the third is the first
    // one refused for 256.
    for (uint64_t top : {~uint64_t{0}, ~uint64_t{0} - 15, ~uint64_t{0} - 255}) {
        const std::array<uint64_t, 4> start = stateGiving(top);
        ASSERT_EQ(SeededRandom(start).next(), top);
        for (Kernel kernel : kernelsHere()) {
            SCOPED_TRACE(nameOf(kernel) + " " + std::to_string(top));
            for (int n : {35, 36, 256, 2}) {
                SeededBlockStream stream(start, kernel);
                SeededRandom reference(start);
                // With the first word refused, 100 draws take at least 101 words. A skip that
                // moved on by exactly 100 would end a word short, and the states would differ.
                stream.skipRange(n, 100);
                reference.skipRange(n, 100);
                EXPECT_EQ(stream.state(), reference.state()) << n;
            }
            SeededBlockStream a(start, kernel);
            SeededRandom b(start);
            EXPECT_EQ(a.range(35), b.range(35));
            EXPECT_EQ(a.state(), b.state());
            SeededBlockStream c(start, kernel);
            SeededRandom d(start);
            std::vector<int> got, want;
            c.forEachRangeOf<36>(10, [&got](int v) { got.push_back(v); });
            d.forEachRangeOf<36>(10, [&want](int v) { want.push_back(v); });
            EXPECT_EQ(got, want);
            EXPECT_EQ(c.state(), d.state());
        }
    }
    // The reference itself refuses the top word for these divisors.
    SeededRandom once(stateGiving(~uint64_t{0}));
    SeededRandom plain(stateGiving(~uint64_t{0}));
    // Drops the top word by hand, so that range(35) starts from the second word here; the other
    // generator has to get there by refusing the first.
    plain.next();
    EXPECT_EQ(once.range(35), plain.range(35));
}

}  // namespace
}  // namespace tangrelle
