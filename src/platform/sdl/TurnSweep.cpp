#include "platform/sdl/TurnSweep.h"

#include <algorithm>
#include <cmath>

namespace tangrelle::sdl {

namespace {

constexpr float DEGREES = 57.29577951308232f;
constexpr float SECTOR_DEGREES = 360.0f / static_cast<float>(TurnSweep::SECTORS);
// How far from a point a lookup there may read texels: bilinear filtering reads the four
// about it, less than the diagonal of one texel away.
constexpr float MARGIN = 1.5f;

int wrapped(int sector) {
    sector %= TurnSweep::SECTORS;
    return sector < 0 ? sector + TurnSweep::SECTORS : sector;
}

}  // namespace

TurnSweep::TurnSweep(const uint32_t* argb, int width, int height) {
    const float cx = static_cast<float>(width) / 2.0f, cy = static_cast<float>(height) / 2.0f;
    const float reach = std::hypot(cx, cy) + MARGIN;
    rings_ = static_cast<int>(std::ceil(reach / RING)) + 1;
    cells_.assign(static_cast<size_t>(rings_) * SECTORS, Cell{});
    const int x0 = static_cast<int>(std::floor(cx - reach)), x1 = static_cast<int>(std::ceil(cx + reach));
    const int y0 = static_cast<int>(std::floor(cy - reach)), y1 = static_cast<int>(std::ceil(cy + reach));
    for (int y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float r = std::hypot(dx, dy);
            if (r > reach) continue;
            const bool inside = x >= 0 && y >= 0 && x < width && y < height;
            const uint32_t colour = inside ? argb[static_cast<size_t>(y) * width + x] : 0u;
            const int ring0 = std::max(0, static_cast<int>(std::floor((r - MARGIN) / RING)));
            const int ring1 = std::min(rings_ - 1, static_cast<int>(std::floor((r + MARGIN) / RING)));
            // The sectors that a disc of the margin about the texel reaches (asin(m) < 1.05 m
            // for m up to a half; nearer the centre, every sector).
            int s0 = 0, s1 = SECTORS - 1;
            if (r > 2.0f * MARGIN) {
                const float angle = std::atan2(dy, dx) * DEGREES;
                const float half = 1.05f * MARGIN / r * DEGREES;
                s0 = static_cast<int>(std::floor((angle - half) / SECTOR_DEGREES));
                s1 = static_cast<int>(std::floor((angle + half) / SECTOR_DEGREES));
            }
            for (int ring = ring0; ring <= ring1; ++ring)
                for (int s = s0; s <= s1; ++s) see(ring, wrapped(s), colour, !inside);
        }
    }
    mixed_.resize(static_cast<size_t>(rings_));
    for (int ring = 0; ring < rings_; ++ring)
        for (int k = 0; k < SECTORS; ++k)
            if (cells_[static_cast<size_t>(ring) * SECTORS + k].state == MIXED) mixed_[static_cast<size_t>(ring)].push_back(static_cast<uint16_t>(k));
}

void TurnSweep::see(int ring, int sector, uint32_t colour, bool outside) {
    Cell& cell = cells_[static_cast<size_t>(ring) * SECTORS + sector];
    if (cell.state == UNSEEN) {
        cell.colour = colour;
        cell.outside = outside;
        cell.state = PLAIN;
    } else if (cell.state == PLAIN && (cell.colour != colour || cell.outside != outside)) {
        cell.state = MIXED;
    }
}

std::vector<TurnSweep::Part> TurnSweep::changed(float from, float to) const {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    const float low = std::min(from, from + turn), high = std::max(from, from + turn);
    // A sector k of the picture that is not plain passes through the window's sectors
    // [k + first, k + last] (window angle = picture angle + turn).
    const int first = static_cast<int>(std::floor(low / SECTOR_DEGREES));
    const int last = static_cast<int>(std::floor(high / SECTOR_DEGREES)) + 1;
    std::vector<Part> parts;
    std::vector<Part> open;   // parts of the ring before, to go on outward
    std::vector<Part> runs, next;
    for (int ring = 0; ring < rings_; ++ring) {
        // The ring's runs: the sectors' spans joined where they touch (in order, as the
        // sectors are), the last one joined to the first across 0.
        runs.clear();
        for (const int k : mixed_[static_cast<size_t>(ring)]) {
            const int s0 = k + first, s1 = k + last + 1;
            if (!runs.empty() && s0 <= runs.back().sector1)
                runs.back().sector1 = std::max(runs.back().sector1, s1);
            else
                runs.push_back(Part{ring, ring, s0, s1});
        }
        if (runs.size() > 1 && runs.back().sector1 >= runs.front().sector0 + SECTORS) {
            runs.back().sector1 = std::max(runs.back().sector1, runs.front().sector1 + SECTORS);
            runs.erase(runs.begin());
        }
        for (Part& run : runs) {
            if (run.sector1 - run.sector0 >= SECTORS) {
                runs = {Part{ring, ring, 0, SECTORS}};
                break;
            }
            const int shift = run.sector0 - wrapped(run.sector0);
            run.sector0 -= shift;
            run.sector1 -= shift;
        }
        // A run like one of the ring before goes on from it.
        next.clear();
        for (Part run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Part& p) {
                return p.sector0 == run.sector0 && p.sector1 == run.sector1;
            });
            if (same != open.end()) {
                run.ring0 = same->ring0;
                open.erase(same);
            }
            next.push_back(run);
        }
        parts.insert(parts.end(), open.begin(), open.end());
        open.swap(next);
    }
    parts.insert(parts.end(), open.begin(), open.end());
    return parts;
}

}  // namespace tangrelle::sdl
