// Where a picture turning about its centre changes: only about what is not the same all along
// its circles (an edge running out from the centre, the picture's own square edge), through
// the angle it turned, either way and across 0 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/TurnSweep.h"

namespace tangrelle::sdl {
namespace {

constexpr int SIDE = 200;
constexpr float QUARTERS = TurnSweep::SECTORS / 360.0f;   // sectors a degree

TurnSweep sweepOf(const std::function<uint32_t(float dx, float dy)>& colour) {
    std::vector<uint32_t> pixels(SIDE * SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) pixels[y * SIDE + x] = colour(x + 0.5f - SIDE / 2.0f, y + 0.5f - SIDE / 2.0f);
    return TurnSweep(pixels.data(), SIDE, SIDE);
}

// Does some part hold the window's sectors [from, to) at `ring` (to may pass a full turn)?
bool covered(const std::vector<TurnSweep::Part>& parts, int ring, int from, int to) {
    for (const TurnSweep::Part& p : parts) {
        if (ring < p.ring0 || ring > p.ring1) continue;
        for (int turn : {0, TurnSweep::SECTORS, -TurnSweep::SECTORS})
            if (p.sector0 + turn <= from && to <= p.sector1 + turn) return true;
    }
    return false;
}

// A ring is plain or not as a whole across its width: the one that holds the disc's edge
// is drawn whole, like those the square's edge passes through; the others not at all.
TEST(TurnSweep, AnEvenDiscChangesOnlyInTheRingsOfItsEdgeAndTheSquares) {
    const TurnSweep sweep = sweepOf([](float dx, float dy) { return std::hypot(dx, dy) < 68.0f ? 0xFFFF0000u : 0xFF00FF00u; });
    const std::vector<TurnSweep::Part> parts = sweep.changed(10.0f, 13.0f);
    ASSERT_FALSE(parts.empty());
    const int edgeRing = static_cast<int>(68.0f / TurnSweep::RING);
    for (const TurnSweep::Part& p : parts) {
        const bool disc = p.ring0 == edgeRing && p.ring1 == edgeRing;
        const bool square = (p.ring1 + 1) * TurnSweep::RING > SIDE / 2.0f - TurnSweep::RING;
        EXPECT_TRUE(disc || square) << "ring " << p.ring0 << " to " << p.ring1;
    }
}

TEST(TurnSweep, AnEdgeFromTheCentreChangesThroughTheTurnOnly) {
    struct Case {
        std::string name;
        std::function<uint32_t(float, float)> colour;
        float from, to;
        float edge;   // degrees, y down, the window's angle where the edge starts the turn
    };
    const auto leftRight = [](float dx, float) { return dx < 0.0f ? 0xFF000000u : 0xFFFFFFFFu; };   // edges at 90 and 270
    const auto upDown = [](float, float dy) { return dy < 0.0f ? 0xFF000000u : 0xFFFFFFFFu; };      // edges at 0 and 180
    const std::vector<Case> cases{
        {"clockwise", leftRight, 0.0f, 4.0f, 90.0f},
        {"back", leftRight, 4.0f, 0.0f, 94.0f},
        {"already turned", leftRight, 30.0f, 31.5f, 120.0f},
        {"across 0", upDown, 358.0f, 362.0f, 358.0f},
        {"across 0 from below", upDown, -2.0f, 1.0f, 358.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TurnSweep sweep = sweepOf(c.colour);
        const std::vector<TurnSweep::Part> parts = sweep.changed(c.from, c.to);
        const float turn = c.to - c.from;
        const float low = std::min(c.edge, c.edge + turn), high = std::max(c.edge, c.edge + turn);
        // Between the middle and the square's edge, at both edges: all they swept, little more.
        for (int ring = 4; (ring + 1) * TurnSweep::RING < SIDE / 2.0f - 2.0f; ++ring) {
            for (float opposite : {0.0f, 180.0f}) {
                const int from = static_cast<int>(std::floor((low + opposite) * QUARTERS));
                const int to = static_cast<int>(std::ceil((high + opposite) * QUARTERS));
                EXPECT_TRUE(covered(parts, ring, from, to)) << "ring " << ring << ", from " << from;
                EXPECT_FALSE(covered(parts, ring, from - static_cast<int>(8 * QUARTERS), to)) << "ring " << ring;
                EXPECT_FALSE(covered(parts, ring, from, to + static_cast<int>(8 * QUARTERS))) << "ring " << ring;
            }
            // and nothing a right angle away
            const int aside = static_cast<int>((low + 90.0f) * QUARTERS);
            EXPECT_FALSE(covered(parts, ring, aside, aside + 1)) << "ring " << ring;
        }
    }
}

}  // namespace
}  // namespace tangrelle::sdl
