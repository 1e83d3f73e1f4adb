#pragma once

#include <SDL.h>

namespace tangrelle::sdl {

// Blends an upright, unscaled ARGB8888 picture onto the software renderer's window surface
// (source-over, rounded exactly), several times faster than the renderer's own per-pixel
// blend of translucent pixels. Only for pictures without colour or alpha modulation; the
// caller flushes the renderer's queued commands first.
class SoftwareBlend {
public:
    explicit SoftwareBlend(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Blends `texture` (a streaming ARGB8888 texture) with its top-left corner at `dst`,
    // inside `clip` when given. false when it cannot (the caller draws the usual way).
    bool draw(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* clip);

private:
    SDL_Renderer* renderer_;
};

}  // namespace tangrelle::sdl
