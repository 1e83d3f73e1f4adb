/*
 * Makes one generator run per index, with a random source seeded from the batch seed and that
 * index, and returns the stage only if its piece and hole counts lie within the filter's inclusive
 * bounds. The constructor mixes the batch seed once into base_, so run arrives at the same seed as
 * runSeed.
 */
#include "generator/SeededRuns.h"

#include "platform/SeededRandom.h"

namespace tangrelle {

namespace {

// The SplitMix64 step: neighbouring inputs such as indices 4 and 5 give widely different seeds.
uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SeededRuns::SeededRuns(const MakeAutoSettings& settings, uint64_t seed, const StageFilter& filter)
    : generator_(settings), base_(mix(seed)), filter_(filter) {}

uint64_t SeededRuns::runSeed(uint64_t seed, long long index) {
    return mix(mix(seed) ^ mix(static_cast<uint64_t>(index)));
}

std::string SeededRuns::run(long long index) {
    SeededRandom random(mix(base_ ^ mix(static_cast<uint64_t>(index))));
    const MakeAutoResult r = generator_.start(random, nullptr);
    // Added before any return, so runs that fail or are dropped count too.
    placements_ += r.loopCount;
    if (!r.isGoal) return {};
    const int pieces = static_cast<int>(r.goalUsePanelList.size());
    if (pieces < filter_.piecesMin || pieces > filter_.piecesMax) return {};
    int holes = 0;
    for (int v : r.goalIndexArray)
        if (v == StageGenerator::OBSTACLE) ++holes;
    if (holes < filter_.holesMin || holes > filter_.holesMax) return {};
    return r.addStr;
}

}  // namespace tangrelle
