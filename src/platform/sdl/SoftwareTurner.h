#pragma once

#include <SDL.h>

#include "platform/sdl/SoftwareBlend.h"

namespace tangrelle::sdl {

// Draws a large picture turned for the software renderer, whose own turned copy and
// triangles both cost tens of nanoseconds a pixel: the turn is worked out here with a plain
// nearest-pixel walk (fixed-point steps) over the part of the window it covers, straight into
// the window's pixels; where those cannot be reached, into a texture copied with the
// renderer's upright blit.
class SoftwareTurner {
public:
    explicit SoftwareTurner(SDL_Renderer* renderer) : renderer_(renderer), blend_(renderer) {}
    ~SoftwareTurner();
    SoftwareTurner(const SoftwareTurner&) = delete;
    SoftwareTurner& operator=(const SoftwareTurner&) = delete;

    // `source` (ARGB8888) drawn w x h pixels centred on (cx, cy), turned by `angle` degrees
    // clockwise on screen and mirrored by `flip` (in the picture, before the turn), tinted.
    // Returns false when it could not draw (the caller then draws another way).
    bool draw(const SDL_Surface& source, float cx, float cy, float w, float h, float angle,
              SDL_RendererFlip flip, SDL_Color tint);

private:
    bool drawIntoWindow(SDL_Surface& window, const SDL_Surface& source, float cx, float cy, float w, float h,
                        float angle, SDL_RendererFlip flip, SDL_Color tint);

    SDL_Renderer* renderer_;
    SoftwareBlend blend_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace tangrelle::sdl
