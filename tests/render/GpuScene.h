#pragma once

// Pieces of the GPU render tests' scenes: the picture and text caches on a renderer, three
// test pictures (an opaque gradient background, a translucent dot, a stroked tile), a node
// showing one, and a frame drawn and read back.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GpuWindow.h"
#include "RenderRig.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/NodeRenderer.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"
#include "support/ServiceDoubles.h"

namespace tangrelle::rendertest {

// The caches a NodeRenderer draws from, on `renderer`, with the pictures of `spritesDir` and no
// font file (the scenes have no text).
struct GpuCaches {
    GpuCaches(SDL_Renderer* renderer, const std::string& spritesDir)
        : pictures(renderer, spritesDir, log), texts(renderer, fonts) {}
    doubles::CaptureLog log;
    sdl::PictureCache pictures;
    sdl::FontCache fonts{sdl::FontFile{}};
    sdl::TextCache texts;
};

inline void writeSceneSprites(const std::string& dir) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">";
    writeText(dir + "/test/bg.svg",
              head + "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"#F4D0E0\"/>"
                     "<stop offset=\"1\" stop-color=\"#C0E4F8\"/></linearGradient></defs>"
                     "<rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></svg>");
    writeText(dir + "/test/dot.svg", head + "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#3060C0\" fill-opacity=\"0.5\"/></svg>");
    writeText(dir + "/test/tile.svg",
              head + "<rect x=\"4\" y=\"4\" width=\"92\" height=\"92\" rx=\"18\" fill=\"#FFFFFF\" stroke=\"#806040\" "
                     "stroke-width=\"6\" stroke-opacity=\"0.7\"/></svg>");
}

inline Node* scenePicture(Node& parent, const std::string& id, Vec2 at, Vec2 size, Color color = {1, 1, 1, 1}) {
    Node* n = parent.addChild(id);
    n->picture = id;
    n->position = at;
    n->size = size;
    n->color = color;
    return n;
}

// Draws the frame into `target` (nullptr: the window) and reads `width` x `height` back.
inline std::vector<uint32_t> drawnFrame(SDL_Renderer* renderer, SDL_Texture* target, sdl::NodeRenderer& nodes,
                                        const Node& root, const Viewport& v, int width, int height) {
    SDL_SetRenderTarget(renderer, target);
    nodes.drawFrame(&root, nullptr, v);
    std::vector<uint32_t> pixels = readPixels(renderer, width, height);
    SDL_SetRenderTarget(renderer, nullptr);
    return pixels;
}

}  // namespace tangrelle::rendertest
