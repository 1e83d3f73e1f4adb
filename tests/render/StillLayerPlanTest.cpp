// Which drawings of a frame the still layer takes, and when it is drawn anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/NodeRendererStillLayer.h"

namespace tangrelle::sdl {
namespace {

using Layer = StillLayerPlan::Layer;

// `count` still drawings side by side (none touching another), looks 1000 on.
std::vector<LayerItem> tiles(int count, int fromX = 0) {
    std::vector<LayerItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({static_cast<uint64_t>(1000 + i), PixelBox{fromX + i * 10, 100, fromX + i * 10 + 8, 108}});
    return items;
}

// Plans the same frame until the plan stops drawing the layer anew; the last plan.
StillLayerPlan::Frame settle(StillLayerPlan& plan, const std::vector<LayerItem>& items) {
    StillLayerPlan::Frame frame;
    for (int i = 0; i < StillLayerPlan::SETTLED_FRAMES + 4; ++i) frame = plan.plan(items);
    return frame;
}

std::string taken(const StillLayerPlan::Frame& frame) {
    std::string s;
    for (bool in : frame.inLayer) s += in ? 'L' : '.';
    return s;
}

TEST(StillLayerPlan, SteadyFramesReuseTheLayerDrawnOnce) {
    StillLayerPlan plan;
    const std::vector<LayerItem> items = tiles(20);
    std::vector<Layer> seen;
    for (int i = 0; i < StillLayerPlan::SETTLED_FRAMES + 4; ++i) seen.push_back(plan.plan(items).layer);
    std::vector<Layer> expected(StillLayerPlan::SETTLED_FRAMES - 1, Layer::None);
    expected.push_back(Layer::Redraw);
    expected.resize(seen.size(), Layer::Reuse);
    EXPECT_EQ(seen, expected);
    const StillLayerPlan::Frame frame = plan.plan(items);
    EXPECT_TRUE(frame.opaque);
    EXPECT_EQ(frame.at, 0u);
    EXPECT_EQ(taken(frame), std::string(20, 'L'));
}

TEST(StillLayerPlan, TooFewStillDrawingsMakeNoLayer) {
    StillLayerPlan plan;
    EXPECT_EQ(settle(plan, tiles(static_cast<int>(StillLayerPlan::MIN_ITEMS) - 1)).layer, Layer::None);
}

// What is drawn directly keeps its place in the drawing order against whatever it overlaps.
TEST(StillLayerPlan, AChangingDrawingKeepsWhatItOverlapsOutOfTheLayer) {
    struct Case {
        const char* name;
        int movingAt;         // index of the drawing that changes every frame
        PixelBox movingBox;
        const char* expected; // L: from the layer
        bool opaque;
    };
    const PixelBox overTile3{25, 100, 35, 108};   // touches tiles 2 and 3
    const PixelBox apart{0, 500, 8, 508};
    const Case cases[] = {
        // Drawn last: over the layer, which takes every tile.
        {"on top", 20, overTile3, "LLLLLLLLLLLLLLLLLLLL.", true},
        // In the middle, touching tiles after it: those stay out; tiles before it are under it.
        {"between, over later tiles", 2, {25, 100, 45, 108}, "LL....LLLLLLLLLLLLLLL", true},
        // Touching nothing: it is simply drawn over the layer.
        {"between, apart", 5, apart, "LLLLL.LLLLLLLLLLLLLLL", true},
        // First, under everything, touching a couple of tiles: an opaque layer without them
        // is worth more than a translucent one over it.
        {"first, under two tiles", 0, overTile3, ".LL..LLLLLLLLLLLLLLLL", true},
        // First, under every tile (a drifting decoration over the background): a translucent
        // layer after it takes them all.
        {"first, under all tiles", 0, {0, 90, 200, 120}, ".LLLLLLLLLLLLLLLLLLLL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StillLayerPlan plan;
        std::vector<LayerItem> items = tiles(20);
        items.insert(items.begin() + c.movingAt, LayerItem{1, c.movingBox});
        StillLayerPlan::Frame frame;
        for (uint64_t f = 0; f < StillLayerPlan::SETTLED_FRAMES + 4; ++f) {
            items[static_cast<size_t>(c.movingAt)].look = 1 + f;   // a new look every frame
            frame = plan.plan(items);
        }
        EXPECT_EQ(frame.layer, Layer::Reuse);
        EXPECT_EQ(taken(frame), c.expected);
        EXPECT_EQ(frame.opaque, c.opaque);
        if (!c.opaque) {
            EXPECT_EQ(frame.at, 1u);
        }
    }
}

TEST(StillLayerPlan, AChangeInTheLayerDrawsItAnewWithoutTheChangedDrawing) {
    StillLayerPlan plan;
    std::vector<LayerItem> items = tiles(20);
    settle(plan, items);
    items[4].look = 77;   // tile 4 changes once and then stays
    StillLayerPlan::Frame frame = plan.plan(items);
    EXPECT_EQ(frame.layer, Layer::Redraw);
    EXPECT_EQ(taken(frame), "LLLL.LLLLLLLLLLLLLLL");
    frame = plan.plan(items);
    EXPECT_EQ(frame.layer, Layer::Reuse);
    // Once settled, the layer takes it back only when enough has settled to be worth a redraw.
    frame = settle(plan, items);
    EXPECT_EQ(frame.layer, Layer::Reuse);
    EXPECT_EQ(taken(frame), "LLLL.LLLLLLLLLLLLLLL");
    for (size_t i = 5; i < 5 + StillLayerPlan::GAIN; ++i) items[i].look += 500;
    plan.plan(items);   // tiles 5.. change: too few still ones for a layer until they settle
    frame = settle(plan, items);
    EXPECT_EQ(taken(frame), std::string(20, 'L'));
}

TEST(StillLayerPlan, ADrawingThatGoesAwayOrComesBackInAnotherOrderRedrawsTheLayer) {
    StillLayerPlan plan;
    std::vector<LayerItem> items = tiles(20);
    settle(plan, items);
    std::vector<LayerItem> fewer = items;
    fewer.erase(fewer.begin() + 7);
    EXPECT_EQ(plan.plan(fewer).layer, Layer::Redraw);

    StillLayerPlan again;
    settle(again, items);
    std::vector<LayerItem> swapped = items;
    std::swap(swapped[3], swapped[4]);
    EXPECT_NE(again.plan(swapped).layer, Layer::Reuse);
}

TEST(StillLayerPlan, ForgettingTheTextureDrawsTheLayerAnew) {
    StillLayerPlan plan;
    const std::vector<LayerItem> items = tiles(20);
    settle(plan, items);
    plan.forget();
    EXPECT_EQ(plan.plan(items).layer, Layer::Redraw);
}

// The grid that answers whether a box touches any of those drawn directly answers as testing
// each would: boxes of every size, touching edges (which do not overlap), empty ones, and
// ones reaching past the extent it was fitted to.
TEST(StillLayerPlan, BoxGridAnswersAsTestingEachBox) {
    std::mt19937 random(11);
    const auto box = [&](int spread) {
        const int x = static_cast<int>(random() % static_cast<unsigned>(spread)) - 40;
        const int y = static_cast<int>(random() % static_cast<unsigned>(spread)) - 40;
        const int w = static_cast<int>(random() % 90), h = static_cast<int>(random() % 90);
        return PixelBox{x, y, x + w, y + h};
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<LayerItem> frame;
        for (int i = 0; i < 40; ++i) frame.push_back({static_cast<uint64_t>(i), box(1200)});
        StillLayerPlan::BoxGrid grid;
        grid.reset(frame);
        std::vector<PixelBox> added;
        for (int i = 0; i < 30; ++i) {
            const PixelBox asked = box(1400);
            const bool any = std::any_of(added.begin(), added.end(), [&](const PixelBox& b) { return asked.overlaps(b); });
            ASSERT_EQ(grid.overlapsAny(asked), any) << "round " << round << ", box " << i;
            if (random() % 3 == 0) {
                grid.add(asked);
                added.push_back(asked);
            }
        }
        const PixelBox left{-10, 0, 0, 10}, right{0, 0, 10, 10};
        grid.clear();
        grid.add(left);
        EXPECT_FALSE(grid.overlapsAny(right)) << "boxes that share an edge do not overlap";
    }
}

}  // namespace
}  // namespace tangrelle::sdl
