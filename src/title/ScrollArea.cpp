#include "title/ScrollArea.h"

#include <algorithm>
#include <cmath>

namespace tangrelle {

ScrollArea::ScrollArea(Node& viewport, Node& content, float contentTop, float contentHeight)
    : viewport_(viewport), content_(content), contentTop_(contentTop),
      contentHeight_(contentHeight) {
    viewport_.clipChildren = true;
    viewport_.onPointer = [this](Node&, const PointerEvent& event) { return handle(event); };
    place();
}

float ScrollArea::maxOffset() const {
    return std::max(0.0f, contentHeight_ - viewport_.size.y);
}

void ScrollArea::scrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    place();
}

void ScrollArea::reveal(float top, float bottom) {
    velocity_ = 0.0f;
    const float most = contentTop_ - top;                       // `top` at the top edge
    const float least = contentTop_ - bottom - viewport_.size.y; // `bottom` at the bottom edge
    if (offset_ > most) scrollTo(most);
    else if (offset_ < least) scrollTo(least);
}

void ScrollArea::place() {
    // Offset 0 puts contentTop at the viewport's top edge; larger offsets move it up.
    content_.position.y = viewport_.size.y / 2.0f - contentTop_ + offset_;
}

bool ScrollArea::handle(const PointerEvent& event) {
    const float y = event.layout.y;
    switch (event.phase) {
        case PointerPhase::Press:
            tracking_ = true;
            scrolling_ = false;
            startY_ = lastY_ = y;
            velocity_ = dragVelocity_ = 0.0f;
            return true;
        case PointerPhase::Drag:
            if (!tracking_) {
                // First drag of a gesture pressed on an element inside the area.
                tracking_ = true;
                scrolling_ = false;
                startY_ = lastY_ = y;
                velocity_ = dragVelocity_ = 0.0f;
                return true;
            }
            if (!scrolling_ && std::fabs(y - startY_) >= DRAG_SLOP) {
                scrolling_ = true;
                event.takeOver = true;
            }
            if (scrolling_) {
                const float dy = y - lastY_;
                scrollTo(offset_ + dy);
                dragVelocity_ = dy / lastDt_;
            }
            lastY_ = y;
            return true;
        case PointerPhase::Release:
        case PointerPhase::Cancel:
            if (scrolling_) velocity_ = dragVelocity_;
            tracking_ = scrolling_ = false;
            return true;
    }
    return false;
}

void ScrollArea::update(float dt) {
    if (dt > 0.0f) lastDt_ = dt;
    if (tracking_) {
        // Let a finger that holds still stop the glide it would start.
        dragVelocity_ *= std::exp(-FRICTION * 4.0f * dt);
        return;
    }
    if (velocity_ == 0.0f) return;
    scrollTo(offset_ + velocity_ * dt);
    velocity_ *= std::exp(-FRICTION * dt);
    if (std::fabs(velocity_) < MIN_SPEED || offset_ <= 0.0f || offset_ >= maxOffset())
        velocity_ = 0.0f;
}

void ScrollArea::onWheel(float dy) {
    velocity_ = 0.0f;
    // Wheel away from the player shows earlier content.
    scrollTo(offset_ - dy * WHEEL_STEP);
}

}  // namespace tangrelle
