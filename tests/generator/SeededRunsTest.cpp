#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "generator/SeededRuns.h"
#include "platform/SeededRandom.h"
#include "rules/StageInfo.h"

namespace tangrelle {
namespace {

// One generator serves many runs: nothing of a run may reach the next, so a run's stage is
// the same whichever runs came before it, and the same as a fresh generator's.
TEST(SeededRuns, ARunsStageDependsOnlyOnTheSeedAndItsNumber) {
    const MakeAutoSettings settings{8, 1, 2, 0};
    const StageFilter all{};
    SeededRuns forward(settings, 1, all), backward(settings, 1, all);
    std::vector<std::string> ahead, behind(40);
    for (long long i = 0; i < 40; ++i) ahead.push_back(forward.run(i));
    for (long long i = 39; i >= 0; --i) behind[static_cast<std::size_t>(i)] = backward.run(i);
    EXPECT_EQ(ahead, behind);
    int found = 0;
    for (long long i = 0; i < 40; ++i) {
        StageGenerator fresh(settings);
        SeededRandom random(SeededRuns::runSeed(1, i));
        const MakeAutoResult r = fresh.start(random, nullptr);
        EXPECT_EQ(ahead[static_cast<std::size_t>(i)], r.isGoal ? r.addStr : "") << i;
        found += r.isGoal;
    }
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 40);   // runs without a stage are among them
}

TEST(SeededRuns, TheFilterKeepsOnlyStagesInsideItsRanges) {
    const MakeAutoSettings settings{6, 1, 2, 1};
    SeededRuns all(settings, 5, StageFilter{}), few(settings, 5, StageFilter{2, 4, 0, 64}),
        holed(settings, 5, StageFilter{0, 64, 3, 3});
    int kept = 0, dropped = 0;
    for (long long i = 0; i < 60; ++i) {
        const std::string stage = all.run(i);
        if (stage.empty()) continue;
        std::string error;
        const std::optional<StageInfo> info = parseStageInfo(stage, error);
        ASSERT_TRUE(info) << error;
        const int pieceCount = info->pieceCount();
        const int holes = static_cast<int>(std::count(info->grid.begin(), info->grid.end(), StageInfo::HOLE));
        EXPECT_EQ(few.run(i), pieceCount <= 4 ? stage : "") << stage;
        EXPECT_EQ(holed.run(i), holes == 3 ? stage : "") << stage;
        (pieceCount <= 4 ? kept : dropped)++;
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace tangrelle
