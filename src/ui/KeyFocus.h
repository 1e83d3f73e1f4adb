#pragma once

#include <memory>
#include <vector>

#include "platform/Node.h"
#include "platform/Services.h"
#include "ui/BtnMgr.h"
#include "ui/FocusRing.h"

namespace tangrelle::ui {

// Keyboard focus over the buttons a screen shows: the arrows move it to the nearest one that
// way, Tab and Shift+Tab walk them in their order, Enter or Space press the one marked, as a
// finger would. The first key only shows where the focus is; a touch hides it until the next
// key. Any screen of BtnMgr buttons gets keyboard play by handing it what can be pressed now
// (see reachableButtons) from its onKey, onPointerUsed and update.
class KeyFocus {
public:
    explicit KeyFocus(Node& ringParent) : ring_(std::make_unique<FocusRing>(ringParent)) {}

    // True when the key was one of the focus's own (an arrow, Tab, Enter, Space).
    bool onKey(const KeyPress& key, const std::vector<Node*>& targets);
    void onPointerUsed();
    // Once a frame: the ring follows the focus, hidden while `hidden` (a fade) or unused.
    void update(const std::vector<Node*>& targets, bool hidden);

    bool shown() const { return shown_; }
    Node* current() const { return current_; }
    void focus(Node* node) { current_ = node; }
    const FocusRing& ring() const { return *ring_; }

private:
    std::unique_ptr<FocusRing> ring_;
    Node* current_ = nullptr;
    bool shown_ = false;
};

// The buttons of `buttons` a finger could press now: shown, enabled and the topmost thing
// under their centre (nothing covers them), in the order given.
std::vector<Node*> reachableButtons(Node& root, const std::vector<BtnMgr*>& buttons);

}  // namespace tangrelle::ui
