#include "platform/sdl/SoftwareBlend.h"

#include <cstdint>

namespace tangrelle::sdl {

namespace {

// Two 8-bit channels at once, in bits 0-7 and 16-23: (s * a + d * (255 - a)) / 255 each,
// rounded exactly.
inline uint32_t mix2(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t t = s * a + d * (255u - a) + 0x00800080u;
    t += (t >> 8) & 0x00FF00FFu;
    return (t >> 8) & 0x00FF00FFu;
}

void blendRow(const uint32_t* src, uint32_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = s;
            continue;
        }
        const uint32_t d = dst[i];
        const uint32_t rb = mix2(s & 0x00FF00FFu, d & 0x00FF00FFu, a);
        // Green with the alpha: the result's alpha is a + da * (255 - a) / 255.
        const uint32_t ga = mix2((s >> 8) & 0x000000FFu | 0x00FF0000u, (d >> 8) & 0x00FF00FFu, a);
        dst[i] = (ga << 8) | rb;
    }
}

}  // namespace

bool SoftwareBlend::draw(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* clip) {
    if (SDL_GetRenderTarget(renderer_)) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || tw != dst.w || th != dst.h)
        return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || target->format->BytesPerPixel != 4 || target->format->Rmask != 0xFF0000u ||
        target->format->Gmask != 0xFF00u || target->format->Bmask != 0xFFu)
        return false;
    // The renderer's viewport and scale are its defaults here: window pixels.
    SDL_Rect area{0, 0, target->w, target->h};
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return true;
    SDL_Rect box{};
    if (!SDL_IntersectRect(&area, &dst, &box)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_);   // what was queued lies under this picture
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int y = box.y; y < box.y + box.h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                          static_cast<size_t>(y - dst.y) * static_cast<size_t>(pitch)) +
                        (box.x - dst.x);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<size_t>(y) * static_cast<size_t>(target->pitch)) +
                  box.x;
        blendRow(s, d, box.w);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace tangrelle::sdl
