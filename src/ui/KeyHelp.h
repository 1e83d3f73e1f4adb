#pragma once

#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Viewport.h"

namespace tangrelle::ui {

// One line of the key list: the keys and what they do, in the player's language.
struct KeyHelpRow {
    std::string keys;
    std::string action;
};

// The small window that lists a screen's keys over a dimmed screen. A touch anywhere or a
// help key again closes it, as does Esc or Enter.
class KeyHelp {
public:
    // Built hidden as a child of `parent` (placed without scale: a screen's root).
    KeyHelp(Node& parent, std::string title, std::vector<KeyHelpRow> rows, std::string closeHint);

    void show(const Viewport& viewport);   // drawn above the rest of `parent`
    void hide() { root_->active = false; }
    bool shown() const { return root_->active; }
    const Node& node() const { return *root_; }
    const std::vector<KeyHelpRow>& rows() const { return rows_; }

    // ?, H and F1 show the list.
    static bool isHelpKey(const KeyPress& key);
    // While shown, the list takes every key: a help key, Esc or Enter closes it.
    void onKey(const KeyPress& key);

    static constexpr float WIDTH = 600.0f;
    static constexpr float ROW_HEIGHT = 74.0f;   // a line of keys and a line of what they do
    static constexpr float TEXT_SIZE = 25.0f;

private:
    Node* root_;
    Node* card_;
    float height_ = 0.0f;
    std::vector<KeyHelpRow> rows_;
};

// What a finger does on a node that takes input: a press and a release on its centre,
// handed straight to its handler. False when the node takes no input.
bool pressLikeFinger(Node& node);

}  // namespace tangrelle::ui
