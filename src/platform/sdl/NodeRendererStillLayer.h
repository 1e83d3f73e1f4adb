#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tangrelle::sdl {

// Window pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

// One drawing of a frame: `look` stands for everything that decides its pixels (what is
// drawn, where, how tinted and clipped), `box` holds every pixel it may touch.
struct LayerItem {
    uint64_t look = 0;
    PixelBox box;
};

// Most of a screen stands still from frame to frame (background, board, tray, header) while
// a few things move or fade. A GPU with little fill rate pays for every translucent picture
// on every frame, so the drawings that stayed the same for a few frames are kept drawn in one
// window-sized texture (the still layer) that each frame copies first; the rest is drawn over
// it. This class decides, frame by frame, which drawings come from the layer and when the
// layer is drawn anew; it knows no renderer.
//
// The layer is copied at a place in the drawing order: at the start, where it is opaque (it
// begins with the clear colour), or after some drawings that move underneath everything (the
// drifting decorations over the background), where it is translucent and holds its pixels
// with premultiplied alpha so that laying it over gives what drawing its pictures would.
// Taking a drawing into the layer draws it before the drawings that come earlier in the frame,
// after that place, but are drawn directly. That changes nothing only when none of those
// touches its pixels, so such a drawing stays out of the layer.
class StillLayerPlan {
public:
    static constexpr int SETTLED_FRAMES = 3;   // unchanged this many frames: worth keeping
    static constexpr size_t MIN_ITEMS = 16;    // fewer still drawings are not worth a layer
    static constexpr size_t GAIN = 8;          // this many more still drawings: draw the layer anew
    static constexpr size_t PLACES = 8;        // places tried after the first moving drawings

    enum class Layer { None, Reuse, Redraw };
    struct Frame {
        Layer layer = Layer::None;
        bool opaque = true;          // the layer starts the frame (else it is translucent)
        size_t at = 0;               // drawings before this index are drawn before the layer
        std::vector<bool> inLayer;   // per drawing: its pixels come from the layer
    };

    // Boxes gathered one by one (the drawings drawn directly so far), for the question whether
    // a box touches any of them: a coarse grid over the frame's extent lists the boxes that
    // cover each cell, so that a box is tested only against those in its own cells. Boxes
    // outside the extent fall into its edge cells.
    class BoxGrid {
    public:
        void reset(const std::vector<LayerItem>& items);   // fitted to the frame's drawings, empty
        void clear();
        void add(const PixelBox& box);
        bool overlapsAny(const PixelBox& box) const;

    private:
        static constexpr int SIDE = 32;
        void span(const PixelBox& box, int& cx0, int& cy0, int& cx1, int& cy1) const;
        int x0_ = 0, y0_ = 0, cell_ = 16;
        std::array<std::vector<uint32_t>, SIDE * SIDE> cells_;   // per cell: indices into boxes_
        std::vector<uint16_t> used_;                              // the cells with any
        std::vector<PixelBox> boxes_;
    };

    // The plan of a frame made of `items`, in drawing order.
    Frame plan(const std::vector<LayerItem>& items);
    // The layer's texture is gone (resized window, lost context): nothing is in it.
    void forget() { layer_.clear(); }
    size_t layerSize() const { return layer_.size(); }

private:
    struct Choice {
        size_t at = 0;
        size_t count = 0;
        std::vector<bool> inLayer;
    };
    Choice stillFrom(const std::vector<LayerItem>& items, size_t at);
    bool reusable(const std::vector<LayerItem>& items, Frame& frame);


    std::vector<uint64_t> layer_;                // looks in the layer, in drawing order
    bool opaque_ = true;
    std::unordered_map<uint64_t, int> ages_;     // frames in a row each look was drawn
    std::vector<bool> settled_;                  // per drawing of the frame planned: its look settled
    BoxGrid direct_;
};

}  // namespace tangrelle::sdl
