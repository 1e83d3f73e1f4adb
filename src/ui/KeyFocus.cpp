/*
 * Keeps one current button among the targets passed in and shows it with the ring. onKey() only
 * changes the state; the ring moves at the next update(). Both look current_ up in the list before
 * using it and fall back to the first target, so a pointer to a button that has left the list is
 * compared but not dereferenced.
 */
#include "ui/KeyFocus.h"

#include <algorithm>

#include "platform/InputDispatcher.h"
#include "ui/FocusNav.h"
#include "ui/KeyHelp.h"

namespace tangrelle::ui {

bool KeyFocus::onKey(const KeyPress& key, const std::vector<Node*>& targets) {
    if (!isFocusKey(key)) return false;
    const bool tab = key.key == Key::Tab;
    const Vec2 arrow = arrowDirection(key);
    const bool presses = key.key == Key::Enter || key.key == Key::Space;
    const bool wasShown = shown_;
    shown_ = true;
    if (targets.empty()) return true;
    // `at` keeps the result for the old focus: it still equals end() after current_ is replaced,
    // which later stops the same key from also moving the focus.
    const auto at = std::find(targets.begin(), targets.end(), current_);
    if (at == targets.end()) current_ = targets.front();
    if (presses) {
        pressLikeFinger(*current_);
        return true;
    }
    if (!wasShown || at == targets.end()) return true;   // the first key shows where it is
    if (tab) {
        const auto n = static_cast<long>(targets.size());
        // Adding n keeps the sum from going negative: with 4 targets, Shift+Tab at index 0 gives
        // (0 - 1 + 4) % 4 = 3.
        const long i = ((at - targets.begin()) + (key.shift ? -1 : 1) + n) % n;
        current_ = targets[static_cast<size_t>(i)];
        return true;
    }
    std::vector<Vec2> centres;
    for (Node* t : targets) centres.push_back(t->worldPosition());
    const int next = nearestInDirection(centres, current_->worldPosition(), arrow);
    // A negative index means no target was chosen, and the focus stays put.
    if (next >= 0) current_ = targets[static_cast<size_t>(next)];
    return true;
}

void KeyFocus::onPointerUsed() {
    shown_ = false;
    ring_->hide();
}

void KeyFocus::update(const std::vector<Node*>& targets, bool hidden) {
    if (!shown_ || hidden || targets.empty()) {
        ring_->hide();
        return;
    }
    if (std::find(targets.begin(), targets.end(), current_) == targets.end()) current_ = targets.front();
    ring_->track(current_);
}

std::vector<Node*> reachableButtons(Node& root, const std::vector<BtnMgr*>& buttons) {
    std::vector<Node*> nodes;
    for (BtnMgr* b : buttons) {
        if (!b || !b->isEnable || !b->btnImg->activeInHierarchy()) continue;
        if (InputDispatcher::hitTest(root, b->btnImg->worldPosition()) == b->btnImg) nodes.push_back(b->btnImg);
    }
    return nodes;
}

}  // namespace tangrelle::ui
