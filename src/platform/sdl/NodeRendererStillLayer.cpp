#include "platform/sdl/NodeRendererStillLayer.h"

#include <algorithm>

namespace tangrelle::sdl {

namespace {

bool overlapsAny(const PixelBox& box, const std::vector<PixelBox>& others) {
    return std::any_of(others.begin(), others.end(), [&](const PixelBox& o) { return box.overlaps(o); });
}

}  // namespace

// Every settled drawing from `at` on that no drawing left out of the layer before it overlaps.
StillLayerPlan::Choice StillLayerPlan::stillFrom(const std::vector<LayerItem>& items, size_t at) const {
    Choice choice;
    choice.at = at;
    choice.inLayer.assign(items.size(), false);
    std::vector<PixelBox> direct;
    for (size_t i = at; i < items.size(); ++i) {
        const auto age = ages_.find(items[i].look);
        if (age->second >= SETTLED_FRAMES && !overlapsAny(items[i].box, direct)) {
            choice.inLayer[i] = true;
            ++choice.count;
        } else {
            direct.push_back(items[i].box);
        }
    }
    return choice;
}

// The layer as it is serves when every drawing in it is still in this frame, in the same
// order, and no drawing drawn directly between the layer's place and it touches its pixels.
// A translucent layer goes where its first drawing is.
bool StillLayerPlan::reusable(const std::vector<LayerItem>& items, Frame& frame) const {
    if (layer_.empty()) return false;
    frame.inLayer.assign(items.size(), false);
    frame.opaque = opaque_;
    frame.at = items.size();
    std::vector<PixelBox> direct;
    size_t matched = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (matched < layer_.size() && items[i].look == layer_[matched]) {
            if (matched == 0) frame.at = opaque_ ? 0 : i;
            if (overlapsAny(items[i].box, direct)) return false;
            frame.inLayer[i] = true;
            ++matched;
        } else if (opaque_ || matched > 0) {
            direct.push_back(items[i].box);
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

    Frame frame;
    const bool reuse = reusable(items, frame);

    // A layer drawn now: opaque from the start, or translucent after one of the first few
    // moving drawings, whichever holds the most (the opaque one unless the other holds
    // clearly more: it also spares the clear and a blend over the whole window).
    Choice best = stillFrom(items, 0);
    size_t moving = 0;
    for (size_t i = 0; i < n && moving < PLACES; ++i) {
        if (ages_[items[i].look] >= SETTLED_FRAMES) continue;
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
