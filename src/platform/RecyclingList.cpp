#include "platform/RecyclingList.h"

#include <algorithm>
#include <cmath>

namespace tangrelle {

RecyclingList::RecyclingList(Node& viewport, const Node& rowTemplate)
    : viewport_(viewport), template_(rowTemplate) {
    viewport_.clipChildren = true;
    content_ = viewport_.addChild("content");
    pool_ = viewport_.addChild("pool");
    pool_->active = false;
    viewport_.onPointer = [this](Node&, const PointerEvent& event) {
        return handlePointer(event);
    };
    // A finger down anywhere on the list, a row's button included, stops it gliding.
    viewport_.onPressSeen = [this](Node&, const PointerEvent&) {
        glide_.stop();
        dragging_ = false;
    };
}

Node* RecyclingList::obtainRow() {
    Node* row = nullptr;
    if (!pooled_.empty()) {
        row = pooled_.back();
        pooled_.pop_back();
        row = content_->adopt(row->detach());
    } else {
        row = template_.cloneUnder(*content_);
        ++created_;
    }
    row->active = true;  // the template itself is usually kept hidden
    return row;
}

void RecyclingList::recycle(Node* row) {
    if (!row) return;
    if (row->parent() == pool_) return;
    row->active = false;
    if (row->parent() == content_) {
        pool_->adopt(row->detach());
        pooled_.push_back(row);
    }
}

float RecyclingList::contentHeight() const {
    return tops_.empty() ? 0.0f : tops_.back();
}

float RecyclingList::maxOffset() const {
    return std::max(0.0f, contentHeight() - viewport_.size.y);
}

int RecyclingList::aliveRowCount() const { return static_cast<int>(alive_.size()); }

void RecyclingList::reload() {
    for (const Alive& a : alive_) recycle(a.node);
    alive_.clear();
    tops_.clear();
    const int rows = source_ ? std::max(0, source_->rowCount()) : 0;
    tops_.reserve(static_cast<size_t>(rows) + 1);
    float top = 0.0f;
    tops_.push_back(top);
    for (int r = 0; r < rows; ++r) {
        top += std::max(0.0f, source_->rowSize(r));
        tops_.push_back(top);
    }
    offset_ = 0.0f;
    glide_.stop();
    dragging_ = false;
    layoutRows();
}

void RecyclingList::scrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    layoutRows();
}

void RecyclingList::scrollBy(float delta) { scrollTo(offset_ + delta); }

void RecyclingList::reveal(int row) {
    if (row < 0 || static_cast<size_t>(row) + 1 >= tops_.size()) return;
    const float top = tops_[static_cast<size_t>(row)], bottom = tops_[static_cast<size_t>(row) + 1];
    glide_.stop();
    if (top < offset_) scrollTo(top);
    else if (bottom > offset_ + viewport_.size.y) scrollTo(bottom - viewport_.size.y);
}

void RecyclingList::onWheel(float dy) {
    // One notch moves one row; turning the wheel away from the player shows earlier rows.
    const float step = tops_.size() > 1 ? tops_[1] - tops_[0] : 0.0f;
    glide_.stop();
    scrollBy(-dy * step);
}

void RecyclingList::update(float dt) {
    const float glide = glide_.step(dt);
    if (glide != 0.0f) {
        const float before = offset_;
        scrollBy(glide);
        if (offset_ == before) glide_.stop();   // at an end
    }
    // The viewport may have been resized since the last frame.
    offset_ = std::min(offset_, maxOffset());
    layoutRows();
}

void RecyclingList::layoutRows() {
    const int rows = static_cast<int>(tops_.size()) - 1;
    const float height = viewport_.size.y;
    // Rows whose span [top, bottom) meets the visible span [offset, offset + height).
    int first = 0, last = -1;
    if (rows > 0 && height > 0.0f) {
        auto firstIt = std::upper_bound(tops_.begin() + 1, tops_.end(), offset_);
        first = static_cast<int>(firstIt - tops_.begin()) - 1;
        auto lastIt = std::lower_bound(tops_.begin(), tops_.end() - 1, offset_ + height);
        last = static_cast<int>(lastIt - tops_.begin()) - 1;
        last = std::min(last, rows - 1);
    }
    std::vector<Alive> kept;
    for (const Alive& a : alive_) {
        if (a.row >= first && a.row <= last) {
            kept.push_back(a);
        } else {
            recycle(a.node);
        }
    }
    alive_ = std::move(kept);
    for (int r = first; r <= last && source_; ++r) {
        const bool shown = std::any_of(alive_.begin(), alive_.end(),
                                       [r](const Alive& a) { return a.row == r; });
        if (shown) continue;
        Node* node = source_->rowView(*this, r);
        if (node) alive_.push_back(Alive{r, node});
    }
    const float top = height * 0.5f;
    for (const Alive& a : alive_) {
        const float size = tops_[static_cast<size_t>(a.row) + 1] - tops_[static_cast<size_t>(a.row)];
        a.node->position = {0.0f, top - tops_[static_cast<size_t>(a.row)] - size * 0.5f + offset_};
    }
}

bool RecyclingList::handlePointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Press:
            return true;  // the list's own background: the press may become a scroll
        case PointerPhase::Drag: {
            // A gesture whose release never reached the list (a switch reset the input)
            // must not leave the next one scrolling from its first drag.
            if (dragging_ && !(event.pressLayout == gesturePress_)) dragging_ = false;
            if (!dragging_) {
                if (std::fabs(event.layout.y - event.pressLayout.y) <= DRAG_THRESHOLD) return false;
                // Take the gesture from the row under the finger; the content catches up with
                // the whole movement since the press.
                dragging_ = true;
                glide_.hold();
                event.takeOver = true;
                gesturePress_ = event.pressLayout;
                lastDragY_ = event.pressLayout.y;
            }
            const float before = offset_;
            scrollBy(event.layout.y - lastDragY_);
            glide_.follow(offset_ - before);
            lastDragY_ = event.layout.y;
            return true;
        }
        case PointerPhase::Release:
        case PointerPhase::Cancel:
            if (!dragging_) return false;
            dragging_ = false;
            glide_.letGo();
            return true;
    }
    return false;
}

}  // namespace tangrelle
