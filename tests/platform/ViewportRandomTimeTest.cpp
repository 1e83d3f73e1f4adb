/*
 * Checks three platform helpers that share no state: the mapping between window pixels and the
 * centred layout, the seeded number generator, and the time pattern formatter. Mapping and
 * formatting are compared with tables of fixed cases. Random draws are judged by their bounds,
 * coverage and spread, and the generators have fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/Viewport.h"

namespace tangrelle {
namespace {

// The scale is layout units per pixel, the larger of 640/width and 1136/height, which keeps the
// whole 640x1136 layout visible. For 768x1024 the two are 0.833 and 1.109, so the height decides.
TEST(ViewportTest, ScaleRuleAndRoundTrip) {
    struct Case { float w, h, scale; };
    const Case cases[] = {
        {480, 852, 640.0f / 480.0f},     // 1.775: the width fits
        {1080, 1920, 640.0f / 1080.0f},  // 1.777: the width fits
        {1920, 1080, 1136.0f / 1080.0f}, // landscape: the height fits
        {640, 1136, 1.0f},
        {768, 1024, 1136.0f / 1024.0f},  // tablet, wider than the layout
    };
    for (const Case& c : cases) {
        const Viewport v{c.w, c.h};
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.w << "x" << c.h;
        const Vec2 centre = v.toLayout({c.w / 2, c.h / 2});
        EXPECT_NEAR(centre.x, 0, 1e-3f);
        EXPECT_NEAR(centre.y, 0, 1e-3f);
        // Layout coordinates start at the window's centre. At 1920x1080 pixel (0,0) becomes about
        // (-1009.8, -568), far outside the 640-wide layout.
        const Vec2 corner = v.toLayout({0, 0});
        EXPECT_NEAR(corner.x, -c.w / 2 * c.scale, 1e-3f);
        EXPECT_NEAR(corner.y, -c.h / 2 * c.scale, 1e-3f);
        const Vec2 back = v.toPixel(v.toLayout({12, 34}));
        EXPECT_NEAR(back.x, 12, 1e-3f);
        EXPECT_NEAR(back.y, 34, 1e-3f);
    }
}

TEST(SeededRandomTest, DeterministicPerSeed) {
    SeededRandom a(42), b(42), c(43);
    std::vector<uint64_t> da, db, dc;
    for (int i = 0; i < 8; ++i) {
        da.push_back(a.next());
        db.push_back(b.next());
        dc.push_back(c.next());
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // Reference value of xoshiro256** seeded through splitmix64 with seed 0.
    SeededRandom zero(0);
    EXPECT_EQ(zero.next(), 0x99EC5F36CB75F2B4ull);
}

TEST(SeededRandomTest, IntegerRangeIsInBoundsAndCoversAll) {
    SeededRandom r(7);
    // A count of zero or less has no valid index, yet the draw still returns 0, so callers must
    // not index an empty list with it.
    for (int n : {-3, 0}) EXPECT_EQ(r.range(n), 0);
    for (int n : {1, 2, 3, 7, 64}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), n);
    }
    // Rough uniformity over 3 buckets (modulo bias would not show at this size, but a
    // broken draw would).
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) ++counts[r.range(3)];
    // One bucket's standard deviation is about 82, the root of 30000 * 1/3 * 2/3, so 500 allows
    // roughly six of them.
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(SeededRandomTest, FloatRangeStaysInsideBothEnds) {
    SeededRandom r(11);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The outer 0.01 is 1/500 of the range's width of 5, so about 40 of the 20000 draws should
    // fall there.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(r.range(5.0f, 5.0f), 5.0f);
}

TEST(TimeFormatTest, Patterns) {
    struct Case { const char* pattern; const char* expected; };
    const Case cases[] = {
        {"MMddHHmmss", "0102030405"},
        {"yyyyMMdd_HHmmss", "20260102_030405"},
        {"yyyy-MM-dd HH:mm:ss", "2026-01-02 03:04:05"},
        {"shot", "shot"},    // no pattern letters in full: copied
        {"y M", "y M"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The five parts after the year all differ, so swapped fields show up. Case matters: MM is
        // the month, mm the minute.
        EXPECT_EQ(formatTimePattern(c.pattern, 2026, 1, 2, 3, 4, 5), c.expected) << c.pattern;
    }
    EXPECT_EQ(formatTimePattern("HHmm", 2026, 12, 31, 23, 59, 58), "2359");
}

}  // namespace
}  // namespace tangrelle
