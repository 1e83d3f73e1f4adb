#pragma once

#include <SDL.h>

#include <cstdint>

namespace tangrelle::sdl {

// One ARGB8888 pixel `s`, each channel first multiplied by tint[] / 255 (r, g, b, a; rounded
// down) when `tinted`, over `d`: (s * a + d * (255 - a)) / 255 rounded to nearest; the
// result's alpha is a + da * (255 - a) / 255.
uint32_t blendOver(uint32_t s, uint32_t d, const uint32_t tint[4], bool tinted);

// Blends an upright, unscaled ARGB8888 picture onto the software renderer's window surface
// (source over, rounded exactly; four pixels at a time where SSE2 is there), several times
// faster than the renderer's own per-pixel blend of translucent or modulated pixels.
class SoftwareBlend {
public:
    explicit SoftwareBlend(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Blends `texture` (a streaming ARGB8888 texture), each channel first multiplied by
    // `tint` / 255, with its top-left corner at `dst`, inside `clip` when given. Flushes the
    // renderer's queued drawing first. false when it cannot (draw the usual way then).
    bool draw(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color tint);

    // The window surface to blend into, after flushing the renderer's queued drawing; nullptr
    // when drawing goes elsewhere (a render target) or its pixels are not 32-bit RGB.
    SDL_Surface* target();

private:
    SDL_Renderer* renderer_;
};

}  // namespace tangrelle::sdl
