#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Node.h"
#include "platform/Viewport.h"
#include "platform/sdl/DrawBatch.h"
#include "platform/sdl/NodeRendererStillLayer.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/SoftwareBlend.h"
#include "platform/sdl/SoftwareTurner.h"
#include "platform/sdl/TurnedPictureCache.h"

namespace tangrelle::sdl {

// Draws a node tree with an SDL renderer, pre-order: each active node's picture (placed,
// sized, turned, mirrored and tinted by its world transform and colour), then its text, then
// its children. A clipChildren node limits its subtree to its own pixel box.
//
// A frame is first gathered as a list of drawings, then drawn. On a GPU renderer the drawings
// that stand still are kept in a window-sized texture (see StillLayerPlan): a steady frame
// copies it and draws only what moves. The software renderer draws every frame in full: its
// own fast blends write into the window, not into a texture.
class NodeRenderer {
public:
    NodeRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextCache& texts)
        : renderer_(renderer), pictures_(pictures), texts_(texts), turned_(renderer), turner_(renderer), blend_(renderer),
          batch_(renderer), software_(isSoftware(renderer)),
          stillLayerOn_(!software_ && renderer && SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
        batch_.setQueueing(!software_);
    }
    ~NodeRenderer();
    NodeRenderer(const NodeRenderer&) = delete;
    NodeRenderer& operator=(const NodeRenderer&) = delete;

    static constexpr SDL_Color CLEAR_COLOR{246, 240, 231, 255};

    // Clears the target, then draws the screen's root and the overlay above it.
    void drawFrame(const Node* root, const Node* overlay, const Viewport& viewport);

    // Pictures and texts drawn in the last frame (the still layer's copy counts as one).
    int drawnLastFrame() const { return drawn_; }
    // Of those, the ones that came from the still layer instead.
    int fromStillLayerLastFrame() const { return fromLayer_; }
    // The drawing calls of the last frame on SDL's GL renderers (runs of draws of one
    // texture), or the draws made one by one where they are not queued.
    size_t drawCallsLastFrame() const { return calls_; }
    // Draws on a GPU renderer queued and made in runs of one texture (on by default).
    void setBatching(bool on) { batch_.setQueueing(on && !software_); }
    // Turned pictures made only of flat shapes drawn as untextured triangles on a GPU
    // renderer (on by default), or from their rasters.
    void setFlatShapes(bool on) { flatShapesOn_ = on; }
    // Times the still layer was drawn anew (each one a switch of render target).
    long stillLayerRedraws() const { return layerRedraws_; }
    // The still layer on or off (on by default where the renderer can have one).
    void setStillLayer(bool on);
    // The renderer lost what was drawn into its textures: the still layer and the baked
    // turns are drawn anew, and the next frame draws the whole window.
    void targetsLost() {
        plan_.forget();
        turned_.clear();
        shownValid_ = false;
    }
    // The window keeps its pixels from one frame to the next (a WebGL canvas made to preserve
    // its drawing buffer): a frame then draws only where it differs from the last one.
    void setWindowKeepsPixels(bool keeps) {
        keepsPixels_ = keeps;
        shownValid_ = false;
    }
    // Window pixels drawn anew in the last frame, and in every frame so far.
    long redrawnPixelsLastFrame() const { return redrawnPixels_; }
    long long redrawnPixelsTotal() const { return redrawnTotal_; }
    long framesDrawn() const { return frames_; }

    // Gathers a tree as a frame would and makes the pictures and texts it would draw, without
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
    // One picture or text of the frame, in drawing order.
    struct Item {
        const Node* node = nullptr;
        bool text = false;
        bool background = false;
        Placement p;
        std::optional<SDL_Rect> clip;
        LayerItem layer;   // its look and the pixels it may touch
        // A plain fill drawn into the window: the part that a later opaque picture of the
        // same pass hides, left unfilled.
        std::optional<SDL_Rect> hidden;
    };
    void markHiddenFills(const std::vector<bool>* inLayer);
    std::optional<SDL_Rect> opaqueCore(const Item& item);
    void fillAround(const SDL_FRect& box, const SDL_Rect& hole, SDL_Color color);
    void drawScene(const Node* root, const Node* overlay, const Viewport& viewport);
    void gather(const Node& root, const Viewport& viewport, bool isScreenRoot);
    void gatherNode(const Node& node, const Transform& parentWorld, bool background);
    void addItem(const Node& node, const Placement& p, bool text, bool background);
    void drawItem(const Item& item);
    bool readyStillLayer(const StillLayerPlan::Frame& frame);
    void drawLayered(const StillLayerPlan::Frame& frame, bool opaque, const SDL_Rect* within);
    struct LayerShare {
        size_t drawings = 0;
        long pixels = 0;
    };
    LayerShare layerShareWithin(const StillLayerPlan::Frame& frame, const PixelBox& box) const;
    static bool layerDrawnDirectly(const StillLayerPlan::Frame& frame, const LayerShare& share, const PixelBox& box);
    void drawPlain(bool opaque, const SDL_Rect* within);
    static bool touches(const Item& item, const SDL_Rect& within);
    void clearWithin(const SDL_Rect* within);
    void flushDraws();
    void copy(SDL_Texture* texture, const SDL_Rect& dst, SDL_BlendMode blend, SDL_Color mod);
    void copyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_BlendMode blend, SDL_Color mod);
    void fill(const SDL_FRect& box, SDL_BlendMode blend, SDL_Color color);
    bool changedBoxes(int w, int h, const std::function<size_t(const PixelBox&)>& callsWithin,
                      std::vector<SDL_Rect>& boxes) const;
    void drawItemWithin(const Item& item, const SDL_Rect* within);
    PixelBox boxOfPicture(const Node& node, Placement p, bool background) const;
    PixelBox boxOfText(const Node& node, const Placement& p);
    void setClip(const std::optional<SDL_Rect>& clip);

    Placement place(const Node& node, const Transform& world) const;
    bool coversWindow(const Node& node, const Transform& parentWorld) const;
    // The last node in drawing order that hides the whole window, outside any clipping.
    const Node* topmostCover(const Node& node, const Transform& parentWorld, bool clipped) const;
    bool opensOpaque(const Node& root, const Viewport& viewport);
    void growBackground(Placement& p) const;
    void drawPicture(const Node& node, const Placement& p, bool background);
    void drawText(const Node& node, const Placement& p);
    bool textPlace(const Node& node, const Placement& p, TextCache::Rendered& r, SDL_FRect& dst);
    void drawTurned(const Node& node, SDL_Texture* texture, int tw, int th, const Placement& p, SDL_BlendMode blend);
    bool warmTimeUp();
    bool drawFlatShapes(const Node& node, const Placement& p, SDL_Color tint);

    SDL_Renderer* renderer_;
    PictureCache& pictures_;
    TextCache& texts_;
    TurnedPictureCache turned_;
    SoftwareTurner turner_;
    SoftwareBlend blend_;
    DrawBatch batch_;   // the GPU renderers' draws of a pass, in runs of one texture
    size_t calls_ = 0;
    bool software_;
    bool flatShapesOn_ = true;
    Viewport viewport_;
    float pixelsPerUnit_ = 1.0f;
    std::optional<SDL_Rect> clip_;
    int drawn_ = 0;
    const Node* cover_ = nullptr;   // nothing is drawn until this node is reached
    const SDL_Rect* hidden_ = nullptr;   // of the fill being drawn, see Item::hidden
    bool warming_ = false;          // inside warmTree
    bool warmCut_ = false;          // its budget ran out
    std::chrono::steady_clock::time_point warmUntil_;
    std::vector<Item> items_;
    std::vector<LayerItem> looks_;
    bool stillLayerOn_;
    StillLayerPlan plan_;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    int fromLayer_ = 0;
    long layerRedraws_ = 0;
    SDL_BlendMode blendMode_ = SDL_BLENDMODE_BLEND;   // of translucent drawings
    bool keepsPixels_ = false;
    std::vector<LayerItem> shown_;   // what the window shows, when shownValid_
    bool shownValid_ = false;
    int shownW_ = 0, shownH_ = 0;
    long redrawnPixels_ = 0;
    long long redrawnTotal_ = 0;
    long frames_ = 0;
    static const SDL_BlendMode intoLayer_;
    static const SDL_BlendMode layerOver_;
};

}  // namespace tangrelle::sdl
