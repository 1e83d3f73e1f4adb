#include "platform/SeededBlockStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tangrelle {

namespace {

using State = std::array<uint64_t, 4>;
constexpr int LANES = SeededBlockStream::LANES;
constexpr int STEPS = SeededBlockStream::STEPS;

// A word from here up could be refused by range(n) for some n up to 256 (whose limit is
// 2^64 - 1 - (2^64 - 1) % n, at least 2^64 - 256).
constexpr uint64_t RISKY_FROM = ~uint64_t{255};

// A jump of k words: the state k words on is the XOR, over the 64 nibbles of the state, of
// the entry each nibble's value picks.
struct JumpTable {
    std::array<std::array<State, 16>, 64> entries;
};

JumpTable makeJump(int words) {
    // Column b of the jump matrix: the state that the state with only bit b set reaches.
    std::array<State, 256> column;
    for (int b = 0; b < 256; ++b) {
        State unit{};
        unit[static_cast<std::size_t>(b / 64)] = uint64_t{1} << (b % 64);
        SeededRandom stream(unit);
        for (int k = 0; k < words; ++k) stream.next();
        column[static_cast<std::size_t>(b)] = stream.state();
    }
    JumpTable table{};
    for (int p = 0; p < 64; ++p)
        for (int v = 0; v < 16; ++v)
            for (int t = 0; t < 4; ++t)
                if ((v >> t) & 1)
                    for (int w = 0; w < 4; ++w)
                        table.entries[static_cast<std::size_t>(p)][static_cast<std::size_t>(v)][static_cast<std::size_t>(w)] ^=
                            column[static_cast<std::size_t>(4 * p + t)][static_cast<std::size_t>(w)];
    return table;
}

State jump(const JumpTable& table, const State& s) {
    State out{};
    for (int p = 0; p < 64; ++p) {
        const unsigned nibble = static_cast<unsigned>(s[static_cast<std::size_t>(p / 16)] >> (4 * (p % 16))) & 15u;
        const State& e = table.entries[static_cast<std::size_t>(p)][nibble];
        for (int w = 0; w < 4; ++w) out[static_cast<std::size_t>(w)] ^= e[static_cast<std::size_t>(w)];
    }
    return out;
}

// One block's lane spacing, and the jump from the end of a lane to its start in the next
// block (the other seven lanes lie between). Made once, on first use; read-only after.
struct Jumps {
    JumpTable lane = makeJump(STEPS);
    JumpTable nextBlock = makeJump(7 * STEPS);
};
const Jumps& jumps() {
    static const Jumps tables;
    return tables;
}

// The words of one block, lane by lane; the lanes move on to their end states. True when a
// word is at or above RISKY_FROM.
bool makeWordsScalar(uint64_t* lanes, uint64_t* out) {
    bool risky = false;
    for (int lane = 0; lane < LANES; ++lane) {
        uint64_t s0 = lanes[0 * LANES + lane], s1 = lanes[1 * LANES + lane];
        uint64_t s2 = lanes[2 * LANES + lane], s3 = lanes[3 * LANES + lane];
        for (int k = 0; k < STEPS; ++k) {
            const uint64_t x = std::rotl(s1 * 5, 7) * 9;
            out[k * LANES + lane] = x;
            risky |= x >= RISKY_FROM;
            const uint64_t t = s1 << 17;
            s2 ^= s0;
            s3 ^= s1;
            s1 ^= s2;
            s0 ^= s3;
            s2 ^= t;
            s3 = std::rotl(s3, 45);
        }
        lanes[0 * LANES + lane] = s0;
        lanes[1 * LANES + lane] = s1;
        lanes[2 * LANES + lane] = s2;
        lanes[3 * LANES + lane] = s3;
    }
    return risky;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TANGRELLE_VECTOR_KERNELS 1

// The same with the lanes in vectors of V (PARTS of them make the eight lanes), written
// without the target's instructions named: it is inlined into functions built for AVX2 and
// AVX-512 below, which the processor is asked about before they run.
// With AVX512 (the target has three-input XORs and an unsigned maximum), the step's six XORs
// are made as four of three inputs each, and a refusable word is found by the lanes' highest
// word instead of a test of each word; with AVX2 those forms cost more than they save.
template <class V, int PARTS, bool AVX512 = false>
__attribute__((always_inline)) inline bool makeWordsVector(uint64_t* lanes, uint64_t* out) {
    constexpr int WIDTH = static_cast<int>(sizeof(V) / sizeof(uint64_t));
    static_assert(WIDTH * PARTS == LANES);
    using Mask = decltype(V{} == V{});
    V s0[PARTS], s1[PARTS], s2[PARTS], s3[PARTS];
    Mask risky[PARTS];
    V highest[PARTS];
    for (int p = 0; p < PARTS; ++p) {
        highest[p] = V{};
        std::memcpy(&s0[p], lanes + 0 * LANES + p * WIDTH, sizeof(V));
        std::memcpy(&s1[p], lanes + 1 * LANES + p * WIDTH, sizeof(V));
        std::memcpy(&s2[p], lanes + 2 * LANES + p * WIDTH, sizeof(V));
        std::memcpy(&s3[p], lanes + 3 * LANES + p * WIDTH, sizeof(V));
        risky[p] = Mask{};
    }
    for (int k = 0; k < STEPS; ++k) {
        for (int p = 0; p < PARTS; ++p) {
            V y = s1[p] + (s1[p] << 2);
            y = (y << 7) | (y >> 57);
            const V x = y + (y << 3);
            std::memcpy(out + k * LANES + p * WIDTH, &x, sizeof(V));
            if constexpr (AVX512) highest[p] = highest[p] > x ? highest[p] : x;
            else risky[p] |= (~x >> 8) == 0;
            const V t = s1[p] << 17;
            if constexpr (AVX512) {
                const V a = s0[p], b = s1[p], c = s2[p], d = s3[p] ^ s1[p];
                s2[p] = c ^ a ^ t;
                s1[p] = b ^ c ^ a;
                s0[p] = a ^ d;
                s3[p] = (d << 45) | (d >> 19);
            } else {
                s2[p] ^= s0[p];
                s3[p] ^= s1[p];
                s1[p] ^= s2[p];
                s0[p] ^= s3[p];
                s2[p] ^= t;
                s3[p] = (s3[p] << 45) | (s3[p] >> 19);
            }
        }
    }
    uint64_t any = 0;
    for (int p = 0; p < PARTS; ++p) {
        std::memcpy(lanes + 0 * LANES + p * WIDTH, &s0[p], sizeof(V));
        std::memcpy(lanes + 1 * LANES + p * WIDTH, &s1[p], sizeof(V));
        std::memcpy(lanes + 2 * LANES + p * WIDTH, &s2[p], sizeof(V));
        std::memcpy(lanes + 3 * LANES + p * WIDTH, &s3[p], sizeof(V));
        if constexpr (AVX512) risky[p] = highest[p] >= RISKY_FROM;
        for (int i = 0; i < WIDTH; ++i) any |= static_cast<uint64_t>(risky[p][i]);
    }
    return any != 0;
}

typedef uint64_t Lanes4 __attribute__((vector_size(32)));
typedef uint64_t Lanes8 __attribute__((vector_size(64)));

__attribute__((target("avx2"))) bool makeWordsAvx2(uint64_t* lanes, uint64_t* out) {
    return makeWordsVector<Lanes4, 2>(lanes, out);
}
__attribute__((target("avx512f"))) bool makeWordsAvx512(uint64_t* lanes, uint64_t* out) {
    return makeWordsVector<Lanes8, 1, true>(lanes, out);
}
#endif

SeededBlockStream::Kernel widest() {
#ifdef TANGRELLE_VECTOR_KERNELS
    if (__builtin_cpu_supports("avx512f")) return SeededBlockStream::Kernel::Avx512;
    if (__builtin_cpu_supports("avx2")) return SeededBlockStream::Kernel::Avx2;
#endif
    return SeededBlockStream::Kernel::Scalar;
}

}  // namespace

bool SeededBlockStream::vectorized() { return widest() != Kernel::Scalar; }

bool SeededBlockStream::supported(Kernel kernel) {
    switch (kernel) {
        case Kernel::Auto:
        case Kernel::Scalar: return true;
#ifdef TANGRELLE_VECTOR_KERNELS
        case Kernel::Avx2: return __builtin_cpu_supports("avx2");
        case Kernel::Avx512: return __builtin_cpu_supports("avx512f");
#else
        case Kernel::Avx2:
        case Kernel::Avx512: return false;
#endif
    }
    return false;
}

SeededBlockStream::SeededBlockStream(const std::array<uint64_t, 4>& state, Kernel kernel)
    : kernel_(kernel == Kernel::Auto || !supported(kernel) ? widest() : kernel), words_(new uint64_t[BLOCK]) {
    restart(state);
}

void SeededBlockStream::restart(const std::array<uint64_t, 4>& state) {
    pos_ = BLOCK;
    risky_ = false;
    const JumpTable& lane = jumps().lane;
    State s = state;
    for (int i = 0; i < LANES; ++i) {
        if (i > 0) s = jump(lane, s);
        for (int w = 0; w < 4; ++w) next_[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(w)];
    }
}

void SeededBlockStream::refill() {
    starts_ = next_;
    Lanes lanes = next_;
    uint64_t* flat = lanes[0].data();   // [word][lane], contiguous
    switch (kernel_) {
#ifdef TANGRELLE_VECTOR_KERNELS
        case Kernel::Avx512: risky_ = makeWordsAvx512(flat, words_.get()); break;
        case Kernel::Avx2: risky_ = makeWordsAvx2(flat, words_.get()); break;
#endif
        default: risky_ = makeWordsScalar(flat, words_.get()); break;
    }
    // Lane 7 ended where the next block begins; lane i ended 7 lanes' words before its next
    // start. The seven jumps are made side by side: each is a chain of 64 dependent steps.
    const JumpTable& onward = jumps().nextBlock;
    for (int w = 0; w < 4; ++w) {
        next_[static_cast<std::size_t>(w)][0] = lanes[static_cast<std::size_t>(w)][LANES - 1];
        for (int i = 1; i < LANES; ++i) next_[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)] = 0;
    }
    for (int p = 0; p < 64; ++p) {
        const std::size_t word = static_cast<std::size_t>(p / 16);
        const int shift = 4 * (p % 16);
        for (int i = 1; i < LANES; ++i) {
            const unsigned nibble = static_cast<unsigned>(lanes[word][static_cast<std::size_t>(i)] >> shift) & 15u;
            const State& e = onward.entries[static_cast<std::size_t>(p)][nibble];
            for (int w = 0; w < 4; ++w) next_[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)] ^= e[static_cast<std::size_t>(w)];
        }
    }
    pos_ = 0;
}

void SeededBlockStream::skipRangeSlowly(int n, int times) {
    // Where no word of the block can be refused, each draw of range(n <= 256) takes one word.
    while (times > 0 && n > 0 && n < static_cast<int>(SMALL_RANGE_REDUCERS.size())) {
        if (pos_ == BLOCK) refill();
        if (risky_) break;
        const int here = std::min(times, BLOCK - pos_);
        pos_ += here;
        times -= here;
    }
    auto words = [this] { return nextWord(); };
    RangeDraw::skip(n, times, words);
}

std::array<uint64_t, 4> SeededBlockStream::state() const {
    if (pos_ == BLOCK) return {next_[0][0], next_[1][0], next_[2][0], next_[3][0]};
    const std::size_t lane = static_cast<std::size_t>(pos_ >> STEP_BITS);
    SeededRandom stream(State{starts_[0][lane], starts_[1][lane], starts_[2][lane], starts_[3][lane]});
    for (int k = 0; k < (pos_ & (STEPS - 1)); ++k) stream.next();
    return stream.state();
}

}  // namespace tangrelle
