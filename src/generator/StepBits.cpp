/*
 * Holds the forms of the bit operations that use the processor's own instructions, and the check
 * of which of them suit the running processor. Each carries its own target attribute, so callers
 * must ask available() first. Elsewhere the same names forward to the portable forms and
 * available() reports none.
 */
#include "generator/StepBits.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TANGRELLE_STEP_INSTRUCTIONS 1
#endif

namespace tangrelle {

#ifdef TANGRELLE_STEP_INSTRUCTIONS

StepBits::Instructions StepBits::available() {
    Instructions i;
    // Zen 1 and 2 run pdep in microcode, tens to hundreds of cycles.
    i.bits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2") &&
             !__builtin_cpu_is("znver1") && !__builtin_cpu_is("znver2");
    i.vectors = __builtin_cpu_supports("avx512f");
    i.permutes = i.vectors && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                 __builtin_cpu_supports("avx512vbmi");
    return i;
}

__attribute__((target("popcnt"))) int StepBits::countByInstruction(uint64_t x) {
    return __builtin_popcountll(x);
}

__attribute__((target("bmi,bmi2"))) int StepBits::nthByInstruction(uint64_t x, int k) {
    // pdep moves the single bit k onto the k-th set bit of x: x = 0b10110 with k = 1 gives 0b100,
    // so 2.
    return static_cast<int>(__builtin_ctzll(_pdep_u64(uint64_t{1} << k, x)));
}

__attribute__((target("avx512f"))) uint64_t StepBits::fittingByVector(const uint64_t* masks, uint64_t free) {
    static_assert(LIST == 40);
    const __m512i taken = _mm512_set1_epi64(static_cast<long long>(~free));
    // Five independent tests, joined at the end.
    auto part = [masks, taken](int k) __attribute__((target("avx512f"))) {
        // testn sets a bit where mask and taken share no cell; part 4 covers masks 32 to 39.
        return static_cast<uint64_t>(_mm512_testn_epi64_mask(_mm512_loadu_si512(masks + 8 * k), taken)) << (8 * k);
    };
    return (part(0) | part(1)) | (part(2) | part(3)) | part(4);
}

#else

StepBits::Instructions StepBits::available() { return {}; }
int StepBits::countByInstruction(uint64_t x) { return count(x); }
int StepBits::nthByInstruction(uint64_t x, int k) { return nth(x, k); }
uint64_t StepBits::fittingByVector(const uint64_t* masks, uint64_t free) { return fitting(masks, free); }

#endif

}  // namespace tangrelle
