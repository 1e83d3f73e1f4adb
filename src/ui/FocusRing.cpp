/*
 * Builds the ring from eight pictures under one root node and lays them out from the target's
 * world transform. track() stores the target and calls update() at once; later update() calls pick
 * up its movement, scale and visibility. The target is a plain pointer read at each update, so it
 * must be cleared with track(nullptr) before its node is destroyed.
 */
#include "ui/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace tangrelle::ui {

FocusRing::FocusRing(Node& parent) : root_(parent.addChild("focusRing")) {
    root_->active = false;
    const char* corners[] = {"ui/focus_tl", "ui/focus_tr", "ui/focus_bl", "ui/focus_br"};
    for (size_t i = 0; i < corners_.size(); ++i) {
        corners_[i] = root_->addChild("corner" + std::to_string(i));
        corners_[i]->picture = corners[i];
        corners_[i]->size = {CORNER, CORNER};
    }
    const char* edges[] = {"ui/focus_h", "ui/focus_h", "ui/focus_v", "ui/focus_v"};
    for (size_t i = 0; i < edges_.size(); ++i) {
        edges_[i] = root_->addChild("edge" + std::to_string(i));
        edges_[i]->picture = edges[i];
    }
}

void FocusRing::track(const Node* target) {
    target_ = target;
    update();
}

void FocusRing::update() {
    if (!target_ || !target_->activeInHierarchy()) {
        root_->active = false;
        return;
    }
    // On top of whatever the screen added to the parent since.
    Node* parent = root_->parent();
    // adopt() returns the pointer to keep, so root_ is taken from its result. A ring that is
    // already last stays where it is.
    if (parent && parent->children().back().get() != root_) root_ = parent->adopt(root_->detach());
    root_->active = true;
    const Transform t = target_->worldTransform();
    // The lengths of the two axis vectors give the scale alone, whatever the rotation: a = 0, b =
    // 2 gives sx = 2.
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    root_->position = parent ? parent->worldToLocal(target_->worldPosition()) : target_->worldPosition();
    // Never smaller than the two corners side by side.
    const float hw = std::max(target_->size.x * sx / 2.0f + MARGIN, CORNER);
    const float hh = std::max(target_->size.y * sy / 2.0f + MARGIN, CORNER);
    const float cx = hw - CORNER / 2.0f, cy = hh - CORNER / 2.0f;
    corners_[0]->position = {-cx, cy};
    corners_[1]->position = {cx, cy};
    corners_[2]->position = {-cx, -cy};
    corners_[3]->position = {cx, -cy};
    // An unscaled 100 by 40 target gives hw = 56 and hh = 26, so the corner centres lie at 44 and
    // 14 and the edges are 64 and 4 long.
    const float across = 2.0f * hw - 2.0f * CORNER, down = 2.0f * hh - 2.0f * CORNER;
    edges_[0]->position = {0.0f, hh - BAND / 2.0f};
    edges_[1]->position = {0.0f, -hh + BAND / 2.0f};
    edges_[2]->position = {-hw + BAND / 2.0f, 0.0f};
    edges_[3]->position = {hw - BAND / 2.0f, 0.0f};
    edges_[0]->size = edges_[1]->size = {across, BAND};
    edges_[2]->size = edges_[3]->size = {BAND, down};
    // At the minimum half size, CORNER, the corners meet and the edge length is 0, so that pair is
    // hidden.
    edges_[0]->active = edges_[1]->active = across > 0.0f;
    edges_[2]->active = edges_[3]->active = down > 0.0f;
}

}  // namespace tangrelle::ui
