#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "generator/FrontMoves.h"
#include "platform/SeededRandom.h"

namespace tangrelle {
namespace {

// The plain way: shift the list at every step.
std::vector<int> movedToFront(int length, const std::vector<int>& picks) {
    std::vector<int> list(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) list[static_cast<std::size_t>(i)] = i;
    for (int p : picks) std::rotate(list.begin(), list.begin() + p, list.begin() + p + 1);
    return list;
}

TEST(FrontMoves, TraceAndBothFollowersAgreeWithShiftingTheList) {
    SeededRandom random(17);
    for (int round = 0; round < 3000; ++round) {
        const int length = 1 + round % FrontMoves::CAPACITY;
        const int steps = round % 7 == 0 ? round % 5 : 100;  // also none and a few steps
        std::vector<int> picks;
        // Picks bunched at the low end now and then, so positions near 0 are hit often.
        const int span = round % 3 == 0 ? std::min(length, 3) : length;
        for (int k = 0; k < steps; ++k) picks.push_back(random.range(span));
        const std::vector<int> expected = movedToFront(length, picks);

        const std::array<int8_t, FrontMoves::CAPACITY> origin = FrontMoves::trace(picks.data(), steps);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(origin[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "round " << round << " position " << i;

        // Follow a few entries forward: each must end where the shifted list has it.
        std::array<int8_t, FrontMoves::FOLLOWED> entries{};
        const int followed = std::min(length, FrontMoves::FOLLOWED);
        for (int i = 0; i < followed; ++i)
            entries[static_cast<std::size_t>(i)] = static_cast<int8_t>((i * 7 + round) % length);
        std::sort(entries.begin(), entries.begin() + followed);
        const auto last = std::unique(entries.begin(), entries.begin() + followed);
        FrontMoves::Follower follower(entries);
        for (int p : picks) follower.step(p);
        const std::array<int8_t, FrontMoves::FOLLOWED> ends = follower.positions();
        for (auto it = entries.begin(); it != last; ++it) {
            const std::size_t i = static_cast<std::size_t>(it - entries.begin());
            ASSERT_EQ(expected[static_cast<std::size_t>(ends[i])], *it) << "round " << round;
        }
#ifdef TANGRELLE_TABLE_FOLLOWER
        // The same with a table row a step (its upper half serves positions 32 and up).
        FrontMoves::TableFollower::Row row;
        FrontMoves::TableFollower::start(row, entries);
        for (int p : picks) FrontMoves::TableFollower::step(row, p);
        EXPECT_EQ(FrontMoves::TableFollower::positions(row), ends) << "round " << round;
#endif
    }
}

}  // namespace
}  // namespace tangrelle
