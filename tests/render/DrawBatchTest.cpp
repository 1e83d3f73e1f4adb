// The order a GPU frame's queued draws are made in: runs of one texture gathered, and every
// pixel still blended in the order the frame gave.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/sdl/DrawBatch.h"

namespace tangrelle::sdl {
namespace {

PixelBox at(int x, int y, int side = 10) { return PixelBox{x, y, x + side, y + side}; }

// A draw at position p of the order comes after every earlier draw that touches its pixels.
::testing::AssertionResult keepsOverlapOrder(const std::vector<PixelBox>& boxes, const std::vector<size_t>& order) {
    std::vector<size_t> position(boxes.size());
    for (size_t p = 0; p < order.size(); ++p) position[order[p]] = p;
    for (size_t j = 0; j < boxes.size(); ++j)
        for (size_t k = 0; k < j; ++k)
            if (boxes[k].overlaps(boxes[j]) && position[k] > position[j])
                return ::testing::AssertionFailure() << "draw " << j << " moved ahead of draw " << k << ", which it overlaps";
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    std::vector<PixelBox> boxes;
    std::vector<size_t> runs;
    std::vector<size_t> order;
};

TEST(DrawBatchOrder, GathersRunsWhereNothingBetweenIsTouched) {
    const std::vector<Case> cases = {
        // Cells A and marks B side by side, in tree order A B A B A B: the cells, then the marks.
        {"apart", {at(0, 0), at(0, 0), at(20, 0), at(20, 0), at(40, 0), at(40, 0)}, {0, 1, 0, 1, 0, 1},
         {0, 2, 4, 1, 3, 5}},
        // The second A overlaps the B before it: it stays after that B, and the first A
        // waits with it.
        {"overlapping", {at(0, 0), at(20, 0), at(25, 0)}, {0, 1, 0}, {1, 0, 2}},
        // Two parts of the window, each: clear C, decoration D (its own texture), layer copy L.
        // The copies wait for both decorations, so that they make one run.
        {"a run waits until all of it is free",
         {at(0, 0), at(0, 0), at(0, 0), at(50, 0), at(50, 0), at(50, 0)}, {0, 1, 2, 0, 4, 2}, {0, 3, 1, 4, 2, 5}},
        // Nothing shared: the frame's own order.
        {"no shared run", {at(0, 0), at(5, 5), at(50, 50)}, {0, 1, 2}, {0, 1, 2}},
        // A box that is empty touches nothing and can go anywhere.
        {"empty box", {at(0, 0), PixelBox{}, at(0, 0)}, {0, 1, 0}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<size_t> order = DrawBatch::runOrder(c.boxes, c.runs);
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(keepsOverlapOrder(c.boxes, order));
    }
}

TEST(DrawBatchOrder, RunsOfCountsChangesOfRun) {
    const std::vector<size_t> runs = {0, 1, 0, 1};
    EXPECT_EQ(DrawBatch::runsOf({0, 1, 2, 3}, runs), 4u);
    EXPECT_EQ(DrawBatch::runsOf({0, 2, 1, 3}, runs), 2u);
    EXPECT_EQ(DrawBatch::runsOf({}, runs), 0u);
}

// Random frames of a few textures, crowded so that many draws overlap: the order always keeps
// the overlaps' order, never makes more runs than the frame's own order, and makes fewer.
TEST(DrawBatchOrder, RandomFramesKeepEveryOverlapInOrder) {
    std::mt19937 random(7);
    size_t ownRuns = 0, orderedRuns = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const size_t n = 5 + random() % 60;
        const int textures = 1 + static_cast<int>(random() % 6);
        std::vector<PixelBox> boxes;
        std::vector<size_t> runs;
        std::vector<size_t> firstOf(static_cast<size_t>(textures), n);
        for (size_t i = 0; i < n; ++i) {
            boxes.push_back(at(static_cast<int>(random() % 200), static_cast<int>(random() % 200), 5 + static_cast<int>(random() % 30)));
            const size_t texture = random() % static_cast<size_t>(textures);
            if (firstOf[texture] == n) firstOf[texture] = i;
            runs.push_back(firstOf[texture]);
        }
        const std::vector<size_t> order = DrawBatch::runOrder(boxes, runs);
        ASSERT_EQ(order.size(), n);
        ASSERT_TRUE(keepsOverlapOrder(boxes, order)) << "frame " << frame;
        std::vector<size_t> own(n);
        for (size_t i = 0; i < n; ++i) own[i] = i;
        const size_t before = DrawBatch::runsOf(own, runs), after = DrawBatch::runsOf(order, runs);
        EXPECT_LE(after, before) << "frame " << frame;
        ownRuns += before;
        orderedRuns += after;
    }
    EXPECT_LT(orderedRuns * 2, ownRuns);
}

}  // namespace
}  // namespace tangrelle::sdl
