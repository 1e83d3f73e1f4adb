#pragma once

#include <functional>
#include <vector>

#include "platform/Node.h"

namespace tangrelle {

// Box overlap detection between trigger areas (the dragged panel) and colliders (board
// cells), tested in layout space. update() compares the overlaps with the last check and
// delivers exits before enters, each in the order the colliders were added. Only nodes
// that are active in the hierarchy (and triggers that are enabled) take part; a trigger
// that is switched off or hidden gets exits for what it overlapped.
class TriggerWorld {
public:
    using Callback = std::function<void(Node& collider)>;

    struct TriggerId { int value = -1; };

    TriggerId addTrigger(Node& node, Vec2 boxSize, Callback onEnter, Callback onExit);
    void setTriggerEnabled(TriggerId id, bool enabled);
    bool triggerEnabled(TriggerId id) const;
    void addCollider(Node& node, Vec2 boxSize);
    void clear();

    void update();

private:
    struct Trigger {
        Node* node;
        Vec2 box;
        Callback onEnter, onExit;
        bool enabled = true;
        std::vector<bool> touching;  // per collider
    };
    struct Collider {
        Node* node;
        Vec2 box;
    };
    std::vector<Trigger> triggers_;
    std::vector<Collider> colliders_;
    unsigned generation_ = 0;  // bumped by clear(), so callbacks that clear stop delivery
};

}  // namespace tangrelle
