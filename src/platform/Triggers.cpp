#include "platform/Triggers.h"

#include <cmath>

namespace tangrelle {

namespace {

struct Box {
    Vec2 centre;
    Vec2 half;
};

Box worldBox(const Node& node, Vec2 size) {
    const Transform t = node.worldTransform();
    const float sx = std::sqrt(t.a * t.a + t.b * t.b);
    const float sy = std::sqrt(t.c * t.c + t.d * t.d);
    return {{t.tx, t.ty}, {size.x * sx * 0.5f, size.y * sy * 0.5f}};
}

// A collider's box holds its left and bottom edge but not its right and top edge, so that
// colliders laid side by side, each as far from the next as the two boxes' half sizes add
// up to, leave no gap and no overlap between them: a trigger on the line where two of them
// meet is over exactly one. The edges are taken a hair (EDGE_SHIFT) towards the low side so
// that float rounding of such a layout never shows at the meeting lines themselves.
constexpr float EDGE_SHIFT = 1e-3f;

bool overlapsOnAxis(float trigger, float collider, float reach) {
    const float d = trigger - collider;
    return d >= -reach - EDGE_SHIFT && d < reach - EDGE_SHIFT;
}

bool overlaps(const Box& p, const Box& q) {
    return overlapsOnAxis(p.centre.x, q.centre.x, p.half.x + q.half.x) &&
           overlapsOnAxis(p.centre.y, q.centre.y, p.half.y + q.half.y);
}

}  // namespace

TriggerWorld::TriggerId TriggerWorld::addTrigger(Node& node, Vec2 boxSize, Callback onEnter,
                                                 Callback onExit) {
    Trigger trigger{&node, boxSize, std::move(onEnter), std::move(onExit), true, {}};
    triggers_.push_back(std::move(trigger));
    return TriggerId{static_cast<int>(triggers_.size()) - 1};
}

void TriggerWorld::setTriggerEnabled(TriggerId id, bool enabled) {
    if (id.value < 0 || id.value >= static_cast<int>(triggers_.size())) return;
    triggers_[static_cast<size_t>(id.value)].enabled = enabled;
}

bool TriggerWorld::triggerEnabled(TriggerId id) const {
    if (id.value < 0 || id.value >= static_cast<int>(triggers_.size())) return false;
    return triggers_[static_cast<size_t>(id.value)].enabled;
}

void TriggerWorld::addCollider(Node& node, Vec2 boxSize) {
    colliders_.push_back(Collider{&node, boxSize});
}

void TriggerWorld::clear() {
    triggers_.clear();
    colliders_.clear();
    ++generation_;
}

void TriggerWorld::update() {
    struct Event {
        size_t trigger;
        Node* collider;
    };
    std::vector<Event> exits, enters;
    for (size_t ti = 0; ti < triggers_.size(); ++ti) {
        Trigger& trigger = triggers_[ti];
        trigger.touching.resize(colliders_.size(), false);
        const bool on = trigger.enabled && trigger.node->activeInHierarchy();
        const Box box = worldBox(*trigger.node, trigger.box);
        for (size_t ci = 0; ci < colliders_.size(); ++ci) {
            const Collider& collider = colliders_[ci];
            const bool now = on && collider.node->activeInHierarchy() &&
                             overlaps(box, worldBox(*collider.node, collider.box));
            if (now == trigger.touching[ci]) continue;
            trigger.touching[ci] = now;
            (now ? enters : exits).push_back(Event{ti, collider.node});
        }
    }
    // State is settled before any callback runs; a callback that clears the world ends the
    // delivery, since the remaining nodes may be gone with it.
    const unsigned generation = generation_;
    for (const std::vector<Event>* list : {&exits, &enters}) {
        const bool entering = list == &enters;
        for (const Event& e : *list) {
            if (generation_ != generation) return;
            const Callback& cb =
                entering ? triggers_[e.trigger].onEnter : triggers_[e.trigger].onExit;
            if (!cb) continue;
            Callback call = cb;  // a callback may add triggers and move the vector
            call(*e.collider);
        }
    }
}

}  // namespace tangrelle
