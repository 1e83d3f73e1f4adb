#pragma once

#include <string>

#include "platform/Node.h"

namespace tangrelle {

// A short message on a dark pill over the screen: white words, shown for a while, fading
// out over its last FADE seconds, then removed. A new message replaces the one shown.
class Toast {
public:
    struct Look {
        float y = 0.0f;            // layout units above the centre
        float height = 84.0f;
        float textSize = 30.0f;
        float seconds = 2.0f;
    };

    // Shows `text` as a child called `name` of `parent`.
    void show(Node& parent, const std::string& name, const std::string& text, const Look& look);
    void update(float dt);
    void remove();
    const Node* node() const { return node_; }

    static constexpr float WIDTH = 600.0f;
    static constexpr float FADE = 0.3f;
    static constexpr float OPACITY = 0.88f;

private:
    Node* node_ = nullptr;
    float left_ = 0.0f;
};

}  // namespace tangrelle
