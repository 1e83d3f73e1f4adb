#pragma once

#include <cstdint>
#include <string>

#include "generator/StageGenerator.h"

namespace tangrelle {

// What a run's stage must have to be kept.
struct StageFilter {
    int piecesMin = 0, piecesMax = 64;
    int holesMin = 0, holesMax = 64;
};

// The numbered runs of the stage author's command line: run i of a batch with seed S draws
// from its own SeededRandom, seeded from (S, i), so each run's stage depends only on S and i
// (not on the order or the threads the runs are made in). One generator serves every run;
// a thread needs a SeededRuns of its own.
class SeededRuns {
public:
    SeededRuns(const MakeAutoSettings& settings, uint64_t seed, const StageFilter& filter);

    // The stage info string of run `index`; empty when the run found no stage or the filter
    // drops it.
    std::string run(long long index);

    // The seed of run `index` in a batch with seed `seed`.
    static uint64_t runSeed(uint64_t seed, long long index);

    // Placements made by the runs so far (each is one search step).
    long long placements() const { return placements_; }

private:
    StageGenerator generator_;
    uint64_t base_;
    StageFilter filter_;
    long long placements_ = 0;
};

}  // namespace tangrelle
