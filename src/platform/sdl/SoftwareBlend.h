#pragma once

#include <SDL.h>

namespace tangrelle::sdl {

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

private:
    SDL_Renderer* renderer_;
};

}  // namespace tangrelle::sdl
