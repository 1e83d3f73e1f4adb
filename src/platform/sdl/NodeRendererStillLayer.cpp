#include "platform/sdl/NodeRendererStillLayer.h"

#include <algorithm>

namespace tangrelle::sdl {

void StillLayerPlan::BoxGrid::reset(const std::vector<LayerItem>& items) {
    x0_ = y0_ = 0;
    int x1 = 1, y1 = 1;
    bool first = true;
    for (const LayerItem& item : items) {
        if (item.box.empty()) continue;
        x0_ = first ? item.box.x0 : std::min(x0_, item.box.x0);
        y0_ = first ? item.box.y0 : std::min(y0_, item.box.y0);
        x1 = first ? item.box.x1 : std::max(x1, item.box.x1);
        y1 = first ? item.box.y1 : std::max(y1, item.box.y1);
        first = false;
    }
    cell_ = std::max({16, (x1 - x0_) / SIDE + 1, (y1 - y0_) / SIDE + 1});
    clear();
}

void StillLayerPlan::BoxGrid::clear() {
    for (uint16_t c : used_) cells_[c].clear();
    used_.clear();
    boxes_.clear();
}

void StillLayerPlan::BoxGrid::add(const PixelBox& box) {
    if (box.empty()) return;
    const auto index = static_cast<uint32_t>(boxes_.size());
    boxes_.push_back(box);
    int cx0, cy0, cx1, cy1;
    span(box, cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            std::vector<uint32_t>& cell = cells_[static_cast<size_t>(y * SIDE + x)];
            if (cell.empty()) used_.push_back(static_cast<uint16_t>(y * SIDE + x));
            cell.push_back(index);
        }
}

bool StillLayerPlan::BoxGrid::overlapsAny(const PixelBox& box) const {
    if (box.empty() || boxes_.empty()) return false;
    int cx0, cy0, cx1, cy1;
    span(box, cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
            for (uint32_t i : cells_[static_cast<size_t>(y * SIDE + x)])
                if (boxes_[i].overlaps(box)) return true;
    return false;
}

void StillLayerPlan::BoxGrid::span(const PixelBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const {
    const auto at = [&](int v, int origin) { return std::clamp((v - origin) / cell_, 0, SIDE - 1); };
    cx0 = at(box.x0, x0_);
    cy0 = at(box.y0, y0_);
    cx1 = at(box.x1 - 1, x0_);
    cy1 = at(box.y1 - 1, y0_);
}

// Every settled drawing from `at` on that no drawing left out of the layer before it overlaps.
StillLayerPlan::Choice StillLayerPlan::stillFrom(const std::vector<LayerItem>& items, size_t at) {
    Choice choice;
    choice.at = at;
    choice.inLayer.assign(items.size(), false);
    direct_.clear();
    for (size_t i = at; i < items.size(); ++i) {
        if (settled_[i] && !direct_.overlapsAny(items[i].box)) {
            choice.inLayer[i] = true;
            ++choice.count;
        } else {
            direct_.add(items[i].box);
        }
    }
    return choice;
}

// The layer as it is serves when every drawing in it is still in this frame, in the same
// order, and no drawing drawn directly between the layer's place and it touches its pixels.
// A translucent layer goes where its first drawing is.
bool StillLayerPlan::reusable(const std::vector<LayerItem>& items, Frame& frame) {
    if (layer_.empty()) return false;
    frame.inLayer.assign(items.size(), false);
    frame.opaque = opaque_;
    frame.at = items.size();
    direct_.clear();
    size_t matched = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (matched < layer_.size() && items[i].look == layer_[matched]) {
            if (matched == 0) frame.at = opaque_ ? 0 : i;
            if (direct_.overlapsAny(items[i].box)) return false;
            frame.inLayer[i] = true;
            ++matched;
        } else if (opaque_ || matched > 0) {
            direct_.add(items[i].box);
        }
    }
    return matched == layer_.size();
}

StillLayerPlan::Frame StillLayerPlan::plan(const std::vector<LayerItem>& items) {
    const size_t n = items.size();
    std::unordered_map<uint64_t, int> ages;
    ages.reserve(n);
    for (const LayerItem& item : items) {
        const auto it = ages_.find(item.look);
        ages[item.look] = it == ages_.end() ? 1 : std::min(it->second + 1, 1 << 20);
    }
    ages_.swap(ages);
    settled_.assign(n, false);
    for (size_t i = 0; i < n; ++i) settled_[i] = ages_[items[i].look] >= SETTLED_FRAMES;
    direct_.reset(items);

    Frame frame;
    const bool reuse = reusable(items, frame);

    // A layer drawn now: opaque from the start, or translucent after one of the first few
    // moving drawings, whichever holds the most (the opaque one unless the other holds
    // clearly more: it also spares the clear and a blend over the whole window).
    Choice best = stillFrom(items, 0);
    size_t moving = 0;
    for (size_t i = 0; i < n && moving < PLACES; ++i) {
        if (settled_[i]) continue;
        ++moving;
        Choice after = stillFrom(items, i + 1);
        if (after.count >= best.count + (best.at == 0 ? GAIN : 1)) best = std::move(after);
    }

    if (reuse && best.count < layer_.size() + GAIN) {
        frame.layer = Layer::Reuse;
        return frame;
    }
    frame = Frame{};
    if (best.count >= MIN_ITEMS) {
        layer_.clear();
        for (size_t i = 0; i < n; ++i)
            if (best.inLayer[i]) layer_.push_back(items[i].look);
        opaque_ = best.at == 0;
        frame.layer = Layer::Redraw;
        frame.opaque = opaque_;
        frame.at = opaque_ ? 0 : static_cast<size_t>(std::find(best.inLayer.begin(), best.inLayer.end(), true) -
                                                     best.inLayer.begin());
        frame.inLayer = std::move(best.inLayer);
        return frame;
    }
    layer_.clear();
    frame.inLayer.assign(n, false);
    return frame;
}

}  // namespace tangrelle::sdl
