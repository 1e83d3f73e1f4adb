#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sdl/NodeRendererStillLayer.h"

namespace tangrelle::sdl {

// The drawing calls of a frame for a GPU renderer. SDL's GL renderers draw a run of copies
// of one texture with one blend mode, unbroken by a change of clip, as one call; a frame
// drawn in tree order alternates textures (a cell, its mark, the next cell) and clips (each
// changed part of the window is its own clip) and so makes a call per picture and part.
//
// Queued draws are drawn in an order that gathers each texture's draws into one run: a draw
// moves ahead of the draws before it only when its pixels touch none of theirs, so every
// pixel is blended in the order the frame gave. Upright copies and fills are cut to their
// clip instead of clipped by the renderer, so that the parts of the window share runs.
//
// Without queueing (the software renderer) each draw is made at once, as it is added.
class DrawBatch {
public:
    enum class Kind { Copy, CopyF, CopyEx, Fill, Quad, Shapes };
    struct Draw {
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;   // nullptr for a fill
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};   // colour and alpha modulation, or the fill's colour
        std::optional<SDL_Rect> clip;
        std::optional<SDL_Rect> src;      // Copy: the texture's part (else all of it)
        SDL_Rect dst{};                   // Copy
        SDL_FRect dstF{};                 // CopyF, CopyEx, Fill
        double angle = 0;                 // CopyEx
        SDL_FPoint centre{};              // CopyEx
        std::array<SDL_Vertex, 4> quad{}; // Quad: corners in order, drawn as (0 1 2) (0 2 3)
        // Shapes: untextured triangles, vertexCount vertices from firstVertex of the batch's
        // vertex pool, indexed by indexCount indices from firstIndex of its index pool
        // (counted from the draw's first vertex).
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;
        PixelBox box;                     // every pixel it may touch (set by add)
    };

    explicit DrawBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Queue draws until flush (true), or make each at once (false, the default).
    void setQueueing(bool on) { queueing_ = on; }
    bool queueing() const { return queueing_; }

    void add(Draw draw);
    // Makes the queued draws.
    void flush();
    size_t queued() const { return draws_.size(); }
    // Where a Shapes draw puts its vertices and indices before it is added; emptied by
    // flush (keeping their room, so a steady frame allocates nothing).
    std::vector<SDL_Vertex>& vertexPool() { return pool_; }
    std::vector<int>& indexPool() { return indexPool_; }
    // Runs of draws made since the last call (a GL renderer's drawing calls): a draw made at
    // once is a run of its own.
    size_t takeRuns() { return std::exchange(runsMade_, 0); }

    // An order to make draws in, given what each touches (boxes[i]) and the run it can join
    // (runs[i], equal for draws that can share one). A draw comes after every earlier one
    // that touches its pixels; among the draws free to come next, one that continues the
    // run drawn last goes first, then one whose run has no draw left waiting on others
    // (a run taken up while some of it must wait would be broken off again).
    static std::vector<size_t> runOrder(const std::vector<PixelBox>& boxes, const std::vector<size_t>& runs);
    // The runs of draws made in `order`: draws in a row that share one.
    static size_t runsOf(const std::vector<size_t>& order, const std::vector<size_t>& runs);

private:
    static bool cut(Draw& draw);
    PixelBox boxOf(const Draw& draw) const;
    static bool shareRun(const Draw& a, const Draw& b);
    void make(const Draw& draw);

    SDL_Renderer* renderer_;
    bool queueing_ = false;
    size_t runsMade_ = 0;
    std::vector<Draw> draws_;
    std::vector<SDL_Vertex> pool_;
    std::vector<int> indexPool_;
    std::vector<PixelBox> boxes_;
    std::vector<size_t> runs_;
};

}  // namespace tangrelle::sdl
