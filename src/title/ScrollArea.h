#pragma once

#include "platform/FlickGlide.h"
#include "platform/Node.h"

namespace tangrelle {

// A vertical scroll area around fixed content: the viewport clips, the content moves.
// Drags that bubble up from the content (or start on the viewport) scroll it once they
// have moved a few units, taking the gesture from the pressed element; it glides on
// after the release (as the stage grid does: FlickGlide) and stops at both ends.
class ScrollArea {
public:
    // `contentTop` is the content's local y that shows at the viewport's top edge at offset
    // 0; `contentHeight` the extent below it.
    ScrollArea(Node& viewport, Node& content, float contentTop, float contentHeight);

    void update(float dt);
    void onWheel(float dy);
    void scrollTo(float offset);      // 0 = top, clamped
    // Scrolls the least that shows the content between local heights `top` and `bottom`.
    void reveal(float top, float bottom);
    float offset() const { return offset_; }
    float maxOffset() const;

    static constexpr float DRAG_SLOP = 8.0f;        // units before a drag becomes a scroll
    static constexpr float WHEEL_STEP = 90.0f;      // units per wheel notch

private:
    bool handle(const PointerEvent& event);
    void place();

    Node& viewport_;
    Node& content_;
    float contentTop_, contentHeight_;
    float offset_ = 0.0f;
    float startY_ = 0.0f, lastY_ = 0.0f;
    FlickGlide glide_;
    bool tracking_ = false, scrolling_ = false;
};

}  // namespace tangrelle
