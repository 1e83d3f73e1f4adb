#include "ui/FocusNav.h"

#include <cmath>
#include <limits>

#include "platform/Services.h"

namespace tangrelle::ui {

namespace {
// Elements whose centres are this close along the arrow count as beside, not beyond.
constexpr float ALONG_SLOP = 1.0f;
// How much a unit off to the side weighs against a unit along the arrow.
constexpr float SIDE_WEIGHT = 2.0f;
}  // namespace

int nearestInDirection(const std::vector<Vec2>& centres, Vec2 from, Vec2 direction) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < centres.size(); ++i) {
        const Vec2 d = centres[i] - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= ALONG_SLOP) continue;
        const float side = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + SIDE_WEIGHT * side;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool isFocusKey(const KeyPress& key) {
    const Vec2 d = arrowDirection(key);
    return d.x != 0.0f || d.y != 0.0f || key.key == Key::Tab || key.key == Key::Enter || key.key == Key::Space;
}

Vec2 arrowDirection(const KeyPress& key) {
    switch (key.key) {
        case Key::Left: return {-1.0f, 0.0f};
        case Key::Right: return {1.0f, 0.0f};
        case Key::Up: return {0.0f, 1.0f};
        case Key::Down: return {0.0f, -1.0f};
        default: return {0.0f, 0.0f};
    }
}

}  // namespace tangrelle::ui
