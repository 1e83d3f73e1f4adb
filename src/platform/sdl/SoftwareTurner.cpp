/*
 * Draws a rotated, scaled and optionally mirrored picture by visiting the window pixels it may
 * cover and looking up the source pixel under each centre. Going from window to picture leaves no
 * holes, whatever the angle. draw() prefers the window surface from blend_, where drawIntoWindow()
 * clips, tints and blends by itself. Otherwise it fills a reusable streaming texture with the
 * untinted turned picture and lets the renderer do the tinting and blending. Both routes take
 * their start point and steps from inverseWalk().
 */
#include "platform/sdl/SoftwareTurner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tangrelle::sdl {

// The renderer must still exist at this point: SDL destroys a renderer's textures along with it,
// which would leave texture_ dangling.
SoftwareTurner::~SoftwareTurner() {
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {

// Narrows [from, to) to the columns x where start + step * (x - x0) lies in [0, limit),
// give or take a column.
void narrowToInside(int64_t start, int64_t step, int64_t limit, int x0, int& from, int& to) {
    // With no change along the row, one test decides for the whole row: keep the range or make it
    // empty.
    if (step == 0) {
        if (start < 0 || start >= limit) to = from;
        return;
    }
    // Solutions of start + step * t = edge, as column offsets.
    const double a = static_cast<double>(-start) / static_cast<double>(step);
    // A negative step swaps the two edges, hence the min and max below. Example with x0 = 100:
    // start -2.0, step 1.0 and limit 10 in 16.16 give a = 2 and b = 12, so the range becomes 101
    // to 113, end excluded. The columns really inside are 102 to 111.
    const double b = static_cast<double>(limit - start) / static_cast<double>(step);
    const double lo = std::min(a, b), hi = std::max(a, b);
    const double first = std::floor(lo) - 1.0 + x0, last = std::ceil(hi) + 1.0 + x0;
    // A tiny step can put an edge far beyond the range of int, so the value is limited while still
    // a double. The limits also keep from <= to, so a row that misses the picture ends up empty.
    if (first > from) from = static_cast<int>(std::min(first, static_cast<double>(to)));
    if (last < to) to = static_cast<int>(std::max(last, static_cast<double>(from)));
}

// Where the picture pixel under a window pixel's centre lies, undoing the turn and the
// mirroring: (u0, v0) under the centre of window pixel (x0, y0), and the steps of (u, v) per
// pixel to the right (dux, dvx) and per pixel down (duy, dvy).
struct InverseWalk {
    // The order matters: both callers unpack these fields by position with structured bindings.
    float u0, v0, dux, dvx, duy, dvy;
};

InverseWalk inverseWalk(const SDL_Surface& source, float cx, float cy, float w, float h, float c, float s,
                        SDL_RendererFlip flip, int x0, int y0) {
    const float srcW = static_cast<float>(source.w), srcH = static_cast<float>(source.h);
    // Source pixels per drawn pixel: a picture 200 wide drawn 100 wide gives kx = 2.
    const float kx = srcW / w, ky = srcH / h;
    const float dx = static_cast<float>(x0) + 0.5f - cx, dy = static_cast<float>(y0) + 0.5f - cy;
    // Rotates the offset from the centre backwards, then scales it to source pixels. At 90 degrees
    // (c = 0, s = 1) a window pixel 10 below the centre reads 10 * kx to the right of the
    // picture's middle, so the picture's right side points down, which is clockwise on screen.
    InverseWalk walk{(dx * c + dy * s) * kx + srcW / 2.0f, (-dx * s + dy * c) * ky + srcH / 2.0f,
                     c * kx, -s * ky, s * kx, c * ky};
    // Mirroring reflects the start and reverses both steps of that coordinate: in a picture 100
    // wide, u0 = 0.5 becomes 99.5, the last column.
    if (flip & SDL_FLIP_HORIZONTAL) {
        walk.u0 = srcW - walk.u0;
        walk.dux = -walk.dux;
        walk.duy = -walk.duy;
    }
    if (flip & SDL_FLIP_VERTICAL) {
        walk.v0 = srcH - walk.v0;
        walk.dvx = -walk.dvx;
        walk.dvy = -walk.dvy;
    }
    return walk;
}

}  // namespace

bool SoftwareTurner::drawIntoWindow(SDL_Surface& window, const SDL_Surface& source, float cx, float cy, float w,
                                    float h, float angle, SDL_RendererFlip flip, SDL_Color tint) {
    const float rad = angle * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Half the size of the upright box around the turned picture: 100 x 50 at 90 degrees gives
    // halfW = 25 and halfH = 50.
    const float halfW = (std::fabs(w * c) + std::fabs(h * s)) / 2.0f;
    const float halfH = (std::fabs(w * s) + std::fabs(h * c)) / 2.0f;
    SDL_Rect area{0, 0, window.w, window.h};
    SDL_Rect clip{};
    // Writing to the surface bypasses the renderer, so its clip rectangle has to be applied by
    // hand.
    SDL_RenderGetClipRect(renderer_, &clip);
    if (SDL_RenderIsClipEnabled(renderer_) && !SDL_IntersectRect(&area, &clip, &area)) return true;
    const int x0 = std::max(area.x, static_cast<int>(std::floor(cx - halfW)));
    const int y0 = std::max(area.y, static_cast<int>(std::floor(cy - halfH)));
    const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(cx + halfW)));
    const int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(cy + halfH)));
    if (x1 <= x0 || y1 <= y0 || tint.a == 0) return true;

    // The walk over the picture in 16.16 fixed point.
    const auto [u0, v0, dux, dvx, duy, dvy] = inverseWalk(source, cx, cy, w, h, c, s, flip, x0, y0);
    constexpr float ONE = 65536.0f;
    // A step of 0.5 becomes 32768. The 64-bit type leaves room for the shifted limits and for a
    // step multiplied by a column count.
    const auto fixed = [](float f) { return static_cast<int64_t>(std::llround(f * ONE)); };
    const int64_t du = fixed(dux), dv = fixed(dvx);
    const uint64_t limitU = static_cast<uint64_t>(source.w), limitV = static_cast<uint64_t>(source.h);
    const uint32_t channels[4] = {tint.r, tint.g, tint.b, tint.a};
    const bool tinted = (tint.r & tint.g & tint.b & tint.a) != 255;
    const auto* srcPixels = static_cast<const uint8_t*>(source.pixels);
    if (SDL_MUSTLOCK(&window)) SDL_LockSurface(&window);
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window.pixels) +
                                                static_cast<ptrdiff_t>(y) * window.pitch);
        // Each row starts afresh from the floating-point origin, so the rounding of the
        // fixed-point steps cannot build up from row to row.
        const int64_t uRow = fixed(u0 + duy * static_cast<float>(y - y0));
        const int64_t vRow = fixed(v0 + dvy * static_cast<float>(y - y0));
        // The columns of this row that land inside the picture (one spare either side; the
        // test below has the last word).
        int from = x0, to = x1;
        narrowToInside(uRow, du, static_cast<int64_t>(limitU) << 16, x0, from, to);
        narrowToInside(vRow, dv, static_cast<int64_t>(limitV) << 16, x0, from, to);
        // Jumps over the columns cut off on the left, keeping u and v in step with x.
        int64_t u = uRow + du * (from - x0), v = vRow + dv * (from - x0);
        for (int x = from; x < to; ++x, u += du, v += dv) {
            // Negative steps shift to negative whole parts, which the unsigned test refuses.
            const uint64_t iu = static_cast<uint64_t>(u >> 16), iv = static_cast<uint64_t>(v >> 16);
            if (iu >= limitU || iv >= limitV) continue;
            // The pitch counts bytes and is applied to the byte pointer, while iu indexes whole
            // pixels.
            const uint32_t p = reinterpret_cast<const uint32_t*>(srcPixels + static_cast<ptrdiff_t>(iv) * source.pitch)[iu];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            row[x] = !tinted && a == 255 ? p : blendOver(p, row[x], channels, tinted);
        }
    }
    if (SDL_MUSTLOCK(&window)) SDL_UnlockSurface(&window);
    return true;
}

bool SoftwareTurner::draw(const SDL_Surface& source, float cx, float cy, float w, float h, float angle,
                          SDL_RendererFlip flip, SDL_Color tint) {
    // Refusing empty sizes here also protects the divisions by w and h in inverseWalk().
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888 || w <= 0.0f || h <= 0.0f) return false;
    if (SDL_Surface* window = blend_.target()) return drawIntoWindow(*window, source, cx, cy, w, h, angle, flip, tint);
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return false;

    const float rad = angle * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float halfW = (std::fabs(w * c) + std::fabs(h * s)) / 2.0f;
    const float halfH = (std::fabs(w * s) + std::fabs(h * c)) / 2.0f;
    // Limited to the output alone: the renderer applies its own clip rectangle when the texture is
    // copied.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - halfW)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - halfH)));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(cx + halfW)));
    const int y1 = std::min(outH, static_cast<int>(std::ceil(cy + halfH)));
    if (x1 <= x0 || y1 <= y0) return true;   // wholly off the window
    const int regionW = x1 - x0, regionH = y1 - y0;

    // Sized to the whole output so that each region fits, and kept between calls until the output
    // outgrows it in either direction. If creation fails, texture_ stays null and the next call
    // tries again.
    if (!texture_ || width_ < outW || height_ < outH) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outW, outH);
        width_ = texture_ ? outW : 0;
        height_ = texture_ ? outH : 0;
        if (!texture_) return false;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect region{0, 0, regionW, regionH};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &region, &out, &pitch) != 0) return false;

    const float srcW = static_cast<float>(source.w), srcH = static_cast<float>(source.h);
    const auto [u0, v0, dux, dvx, duy, dvy] = inverseWalk(source, cx, cy, w, h, c, s, flip, x0, y0);
    const auto* srcPixels = static_cast<const uint8_t*>(source.pixels);
    for (int y = 0; y < regionH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        float u = u0 + duy * static_cast<float>(y);
        float v = v0 + dvy * static_cast<float>(y);
        for (int x = 0; x < regionW; ++x, u += dux, v += dvx) {
            // Tested before the casts, which cut towards zero: a u of -0.5 would otherwise pass as
            // column 0.
            if (u >= 0.0f && v >= 0.0f && u < srcW && v < srcH) {
                const auto* line = reinterpret_cast<const uint32_t*>(
                    srcPixels + static_cast<ptrdiff_t>(static_cast<int>(v)) * source.pitch);
                row[x] = line[static_cast<int>(u)];
            } else {
                // Locked texture memory may hold old or undefined pixels, so the area around the
                // picture must be written as transparent.
                row[x] = 0;
            }
        }
    }
    SDL_UnlockTexture(texture_);
    // Set on every call because the texture is reused and would keep the previous picture's tint.
    SDL_SetTextureColorMod(texture_, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture_, tint.a);
    const SDL_Rect dst{x0, y0, regionW, regionH};
    // Source and target have equal sizes, so the renderer neither scales nor turns anything.
    SDL_RenderCopy(renderer_, texture_, &region, &dst);
    return true;
}

}  // namespace tangrelle::sdl
