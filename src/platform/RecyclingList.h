#pragma once

#include <vector>

#include "platform/FlickGlide.h"
#include "platform/Node.h"

namespace tangrelle {

class RecyclingList;

// Data source of a recycling list: row count, row size (height) and the view of one row.
class RecyclingListSource {
public:
    virtual ~RecyclingListSource() = default;
    virtual int rowCount() = 0;
    virtual float rowSize(int row) = 0;
    // Fill and return a row: take one with list.obtainRow() and set it up for `row`.
    virtual Node* rowView(RecyclingList& list, int row) = 0;
};

// A vertically scrolling list that keeps alive only the rows in view plus a small pool.
// The viewport node's size is the visible box (its children are clipped to it); rows are
// laid out from its top edge downward. Drags bubbled up from the rows (or on the viewport
// itself) scroll it, with inertia after release; onWheel scrolls by wheel steps.
class RecyclingList {
public:
    RecyclingList(Node& viewport, const Node& rowTemplate);
    void setSource(RecyclingListSource* source) { source_ = source; }

    Node* obtainRow();                 // a pooled row or a fresh copy of the template
    void reload();                     // asks the source again and scrolls to the top
    void update(float dt);             // inertia and row recycling, once per frame
    void scrollTo(float offset);       // 0 = top; clamped to 0..maxOffset()
    void scrollBy(float delta);        // positive shows later rows
    void reveal(int row);              // scrolls the least that shows the whole row
    void onWheel(float dy);
    float offset() const { return offset_; }
    float maxOffset() const;
    int aliveRowCount() const;         // rows currently shown
    int createdRowCount() const { return created_; }  // rows ever made from the template
    Node& content() { return *content_; }

    static constexpr float DRAG_THRESHOLD = 8.0f;  // movement before a drag scrolls
    bool isDragging() const { return dragging_; }
    float velocity() const { return glide_.velocity(); }

private:
    void layoutRows();
    void recycle(Node* row);
    bool handlePointer(const struct PointerEvent& event);
    float contentHeight() const;

    Node& viewport_;
    const Node& template_;
    Node* content_ = nullptr;
    Node* pool_ = nullptr;
    RecyclingListSource* source_ = nullptr;
    struct Alive { int row; Node* node; };
    std::vector<Alive> alive_;
    std::vector<float> tops_;        // top of each row below the content's top edge
    std::vector<Node*> pooled_;
    float offset_ = 0.0f, lastDragY_ = 0.0f;
    FlickGlide glide_;
    Vec2 gesturePress_;               // press point of the gesture being scrolled
    bool dragging_ = false;
    int created_ = 0;
};

}  // namespace tangrelle
