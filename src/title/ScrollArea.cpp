#include "title/ScrollArea.h"

#include <algorithm>
#include <cmath>

namespace tangrelle {

ScrollArea::ScrollArea(Node& viewport, Node& content, float contentTop, float contentHeight)
    : viewport_(viewport), content_(content), contentTop_(contentTop),
      contentHeight_(contentHeight) {
    viewport_.clipChildren = true;
    viewport_.onPointer = [this](Node&, const PointerEvent& event) { return handle(event); };
    // A finger down anywhere on the area, an entry included, stops it gliding.
    viewport_.onPressSeen = [this](Node&, const PointerEvent&) { glide_.stop(); };
    place();
}

float ScrollArea::maxOffset() const {
    // Content shorter than the viewport gives 0, which pins it to the top.
    return std::max(0.0f, contentHeight_ - viewport_.size.y);
}

void ScrollArea::scrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    place();
}

void ScrollArea::reveal(float top, float bottom) {
    glide_.stop();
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
            glide_.stop();
            return true;
        case PointerPhase::Drag:
            if (!tracking_) {
                // First drag of a gesture pressed on an element inside the area.
                tracking_ = true;
                scrolling_ = false;
                startY_ = lastY_ = y;
                glide_.stop();
                return true;
            }
            if (!scrolling_ && std::fabs(y - startY_) >= DRAG_SLOP) {
                scrolling_ = true;
                event.takeOver = true;
                glide_.hold();
            }
            if (scrolling_) {
                const float before = offset_;
                scrollTo(offset_ + y - lastY_);
                glide_.follow(offset_ - before);
            }
            lastY_ = y;
            return true;
        case PointerPhase::Release:
        case PointerPhase::Cancel:
            if (scrolling_) glide_.letGo();
            tracking_ = scrolling_ = false;
            return true;
    }
    return false;
}

void ScrollArea::update(float dt) {
    const float glide = glide_.step(dt);
    if (glide == 0.0f) return;
    const float before = offset_;
    scrollTo(offset_ + glide);
    if (offset_ == before) glide_.stop();   // at an end
}

void ScrollArea::onWheel(float dy) {
    glide_.stop();
    // Wheel away from the player shows earlier content.
    scrollTo(offset_ - dy * WHEEL_STEP);
}

}  // namespace tangrelle
