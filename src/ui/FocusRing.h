#pragma once

#include <array>

#include "platform/Node.h"

namespace tangrelle::ui {

// The keyboard focus mark: a rounded ring around the focused element, put together from four
// corner pictures and four edges that are only stretched along their length, so it stays crisp
// around a box of any shape at any window scale. It follows its target every update() (a
// button that springs, a list that scrolls) and hides while the target is hidden.
class FocusRing {
public:
    // Builds the ring, hidden, as the last child of `parent` (drawn above its other children).
    // `parent` should be placed without scale or rotation (a screen's root).
    explicit FocusRing(Node& parent);

    void track(const Node* target);   // nullptr hides the ring
    void hide() { track(nullptr); }
    const Node* target() const { return target_; }
    bool shown() const { return root_->active; }
    void update();
    const Node& node() const { return *root_; }

    static constexpr float MARGIN = 6.0f;      // between the target's box and the ring
    static constexpr float BAND = 10.0f;       // width of the ring
    static constexpr float CORNER = 24.0f;     // the corners' outer radius

private:
    Node* root_;
    std::array<Node*, 4> corners_{};   // top-left, top-right, bottom-left, bottom-right
    std::array<Node*, 4> edges_{};     // top, bottom, left, right
    const Node* target_ = nullptr;
};

}  // namespace tangrelle::ui
