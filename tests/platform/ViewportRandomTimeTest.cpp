#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/Viewport.h"

namespace tangrelle {
namespace {

TEST(ViewportTest, LayoutHeightFollowsTheWindowShape) {
    // layoutHeight: the layout's height in units (640 wide); scale: units per pixel.
    struct Case { const char* shape; float w, h, layoutHeight, scale; bool sideways; };
    const Case cases[] = {
        {"9:16 desktop", 480, 852, 1136, 640.0f / 480.0f, false},
        {"the drawn box", 640, 1136, 1136, 1.0f, false},
        {"9:16 phone", 1080, 1920, 640.0f * 1920 / 1080, 640.0f / 1080.0f, false},
        {"9:19.5 phone", 1170, 2532, 640.0f * 2532 / 1170, 640.0f / 1170.0f, false},
        {"9:21", 900, 2100, 640.0f * 21 / 9, 640.0f / 900.0f, false},
        {"taller than 9:21: clamped", 900, 2400, 640.0f * 21 / 9, 640.0f / 900.0f, false},
        {"3:4", 768, 1024, 640.0f * 4 / 3, 640.0f / 768.0f, false},
        {"tablet 820x1180", 820, 1180, 640.0f * 1180 / 820, 640.0f / 820.0f, false},
        {"wider than 3:4: letterboxed", 1000, 1000, 640.0f * 4 / 3, 640.0f * 4 / 3 / 1000, false},
        {"desktop landscape", 1920, 1080, 640.0f * 4 / 3, 640.0f * 4 / 3 / 1080, false},
        {"tablet sideways", 1180, 820, 640.0f * 4 / 3, 640.0f * 4 / 3 / 820, false},
        {"phone sideways, 1 px a point", 844, 390, 640.0f * 4 / 3, 640.0f * 4 / 3 / 390, true},
    };
    for (const Case& c : cases) {
        const Viewport v{c.w, c.h};
        EXPECT_NEAR(v.layoutHeight(), c.layoutHeight, 0.01f) << c.shape;
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.shape;
        EXPECT_EQ(v.sideways(), c.sideways) << c.shape;
        EXPECT_NEAR(v.top(), c.layoutHeight / 2, 0.01f) << c.shape;
        // The layout's 640 units span the window's width unless the sides are letterboxed.
        EXPECT_LE(Viewport::LAYOUT_WIDTH / v.scale(), c.w + 0.01f) << c.shape;
        EXPECT_LE(v.layoutHeight() / v.scale(), c.h + 0.01f) << c.shape;
        const Vec2 centre = v.toLayout({c.w / 2, c.h / 2});
        EXPECT_NEAR(centre.x, 0, 1e-3f) << c.shape;
        EXPECT_NEAR(centre.y, 0, 1e-3f) << c.shape;
        const Vec2 back = v.toPixel(v.toLayout({12, 34}));
        EXPECT_NEAR(back.x, 12, 1e-3f) << c.shape;
        EXPECT_NEAR(back.y, 34, 1e-3f) << c.shape;
        const Vec2 window = v.windowSize();
        EXPECT_NEAR(window.x, c.w * c.scale, 0.01f) << c.shape;
        EXPECT_NEAR(window.y, c.h * c.scale, 0.01f) << c.shape;
    }
}

TEST(ViewportTest, SidewaysMeansButtonsUnderTheTouchSize) {
    // 100 units of the portrait layout fitted to the height, in points, against 44.
    struct Case { float w, h, pixelsPerPoint; bool sideways; };
    const Case cases[] = {
        {2532, 1170, 3, true},    // 390 points high: a phone turned sideways
        {2400, 1080, 2.625f, true},
        {844, 390, 1, true},
        {2360, 1640, 2, false},   // a tablet held sideways: 820 points high
        {1920, 1080, 1, false},   // a desktop window
        {1280, 720, 1, false},    // 720 points: 63 points a button
        {1000, 499, 1, true},     // just under 44 points
        {1000, 501, 1, false},
        {1170, 2532, 3, false},   // upright
    };
    for (const Case& c : cases) {
        Viewport v{c.w, c.h};
        v.pixelsPerPoint = c.pixelsPerPoint;
        EXPECT_EQ(v.sideways(), c.sideways) << c.w << "x" << c.h << "@" << c.pixelsPerPoint;
    }
}

TEST(ViewportTest, SafeAreaInsetsShrinkTheUsableRectangle) {
    // 390 x 844 points at 3: a notch of 47 points at the top, a home indicator of 34.
    Viewport v{1170, 2532};
    v.insetTop = 47 * 3;
    v.insetBottom = 34 * 3;
    v.pixelsPerPoint = 3;
    EXPECT_FLOAT_EQ(v.usableHeight(), 2532 - 81 * 3);
    EXPECT_NEAR(v.layoutHeight(), 640.0f * v.usableHeight() / 1170, 0.01f);
    // The layout's top edge lies at the notch's lower edge, its bottom on the indicator.
    EXPECT_NEAR(v.toPixel({0, v.top()}).y, 2532 - 47 * 3, 0.01f);
    EXPECT_NEAR(v.toPixel({0, v.bottom()}).y, 34 * 3, 0.01f);
    EXPECT_NEAR(v.toLayout(v.toPixel({100, -200})).x, 100, 1e-3f);
    // The window's centre is off the layout's origin by half the difference of the insets.
    EXPECT_NEAR(v.windowCentre().y, (47 - 34) * 3 / 2.0f * v.scale(), 1e-3f);
    EXPECT_NEAR(v.windowSize().y, 2532 * v.scale(), 0.01f);
    // A landscape notch on the left.
    Viewport side{2532, 1170};
    side.insetLeft = 47 * 3;
    side.pixelsPerPoint = 3;
    EXPECT_NEAR(side.toPixel({0, 0}).x, 47 * 3 + (2532 - 47 * 3) / 2.0f, 0.01f);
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
