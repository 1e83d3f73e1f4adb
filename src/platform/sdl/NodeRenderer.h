#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

#include "platform/Node.h"
#include "platform/Viewport.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/SoftwareBlend.h"
#include "platform/sdl/SoftwareTurner.h"
#include "platform/sdl/TurnedPictureCache.h"

namespace tangrelle::sdl {

// Draws a node tree with an SDL renderer, pre-order: each active node's picture (placed,
// sized, turned, mirrored and tinted by its world transform and colour), then its text, then
// its children. A clipChildren node limits its subtree to its own pixel box.
class NodeRenderer {
public:
    NodeRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextCache& texts)
        : renderer_(renderer), pictures_(pictures), texts_(texts), turned_(renderer), turner_(renderer), blend_(renderer),
          software_(isSoftware(renderer)) {}

    static constexpr SDL_Color CLEAR_COLOR{246, 240, 231, 255};

    // Clears the target, then draws the screen's root and the overlay above it.
    void drawFrame(const Node* root, const Node* overlay, const Viewport& viewport);
    // Draws one tree without clearing.
    void drawTree(const Node& root, const Viewport& viewport, bool isScreenRoot);

    int drawnLastFrame() const { return drawn_; }

    // Walks a tree as drawTree would and makes the pictures and texts it would draw, without
    // drawing: for a screen about to be shown. Stops making them once budgetMs have passed;
    // true when nothing was left out (a later call goes on where this one stopped, as what
    // was made is found in the caches).
    bool warmTree(const Node& root, const Viewport& viewport, double budgetMs);

private:
    struct Placement {
        float cx = 0, cy = 0;        // centre in SDL pixels (y down)
        float w = 0, h = 0;          // size in pixels
        float angle = 0;             // SDL degrees (clockwise)
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        float scaleY = 1;            // |world scale y|, for text
    };
    static bool isSoftware(SDL_Renderer* renderer) {
        SDL_RendererInfo info{};
        return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    Placement place(const Node& node, const Transform& world) const;
    bool coversWindow(const Node& node, const Transform& parentWorld) const;
    // The last node in drawing order that hides the whole window, outside any clipping.
    const Node* topmostCover(const Node& node, const Transform& parentWorld, bool clipped) const;
    bool opensOpaque(const Node& root, const Viewport& viewport);
    void growBackground(Placement& p) const;
    void drawNode(const Node& node, const Transform& parentWorld, bool background);
    void drawPicture(const Node& node, const Placement& p, bool background);
    void drawText(const Node& node, const Placement& p);
    void drawTurned(const Node& node, SDL_Texture* texture, int tw, int th, const Placement& p);
    bool warmTimeUp();

    SDL_Renderer* renderer_;
    PictureCache& pictures_;
    TextCache& texts_;
    TurnedPictureCache turned_;
    SoftwareTurner turner_;
    SoftwareBlend blend_;
    bool software_;
    Viewport viewport_;
    float pixelsPerUnit_ = 1.0f;
    std::optional<SDL_Rect> clip_;
    int drawn_ = 0;
    const Node* cover_ = nullptr;   // nothing is drawn until this node is reached
    bool warming_ = false;          // inside warmTree
    bool warmCut_ = false;          // its budget ran out
    std::chrono::steady_clock::time_point warmUntil_;
};

}  // namespace tangrelle::sdl
