/*
 * Mixes ARGB pixels into the window's own memory on the CPU. draw() checks that the texture can be
 * copied one pixel to one, asks target() for the flushed window surface, cuts the picture to the
 * visible box and hands it row by row to blendRow(). That works in blocks of four pixels where
 * SSE2 exists and finishes with over() one pixel at a time. Both routes must round identically, or
 * the seam between blocks and leftovers would show.
 */
#include "platform/sdl/SoftwareBlend.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tangrelle::sdl {

namespace {

// A channel times a tint channel, / 255 rounded down (as the renderer's modulation does).
inline uint32_t modulate(uint32_t c, uint32_t m) { return c * m / 255u; }

// Two 8-bit channels at once, in bits 0-7 and 16-23: (s * a + d * (255 - a)) / 255 each,
// rounded to nearest.
inline uint32_t mix2(uint32_t s, uint32_t d, uint32_t a) {
    // Each lane peaks at 255 * 255 + 128 = 65153, so nothing carries into its neighbour. Adding t
    // >> 8 before the last shift turns a division by 256 into one by 255: s = 200, d = 100, a =
    // 128 sums to 38300, becomes 38428 with the rounding term, then 38578, and ends as 150.
    uint32_t t = s * a + d * (255u - a) + 0x00800080u;
    t += (t >> 8) & 0x00FF00FFu;
    return (t >> 8) & 0x00FF00FFu;
}

// One pixel. The result's alpha is a + da * (255 - a) / 255: the source's alpha lane is
// mixed as if it were 255.
inline uint32_t over(uint32_t s, uint32_t d, const uint32_t tint[4], bool tinted) {
    if (tinted)
        s = (modulate(s >> 24, tint[3]) << 24) | (modulate((s >> 16) & 0xFFu, tint[0]) << 16) |
            (modulate((s >> 8) & 0xFFu, tint[1]) << 8) | modulate(s & 0xFFu, tint[2]);
    // Taken after the tint, so that a tint alpha below 255 also weakens the colours.
    const uint32_t a = s >> 24;
    const uint32_t rb = mix2(s & 0x00FF00FFu, d & 0x00FF00FFu, a);
    // Green and alpha are shifted down into the lanes mix2 expects. With 255 in the source's alpha
    // lane, an opaque destination stays opaque whatever a is.
    const uint32_t ga = mix2(((s >> 8) & 0xFFu) | 0x00FF0000u, (d >> 8) & 0x00FF00FFu, a);
    return (ga << 8) | rb;
}

#if defined(__SSE2__)
// x / 255 rounded down and to nearest, for 16-bit lanes holding 0 .. 255 * 255.
inline __m128i div255Floor(__m128i x) {
    // Checked at the edges: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and 65025 gives 65280
    // >> 8 = 255. The shifts are logical because lanes above 32767 would count as negative in an
    // arithmetic one.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i div255Round(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes (B, G, R, A each): the same sums as over().
inline __m128i over2(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted) s = div255Floor(_mm_mullo_epi16(s, tint));
    // Copies lane 3, the alpha, across its own pixel's four lanes. This has to follow the tint, as
    // in over().
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // The two weights add up to 255, so the sum is at most 65025 and fits an unsigned 16-bit lane.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, opaqueAlpha), a), _mm_mullo_epi16(d, na));
    return div255Round(t);
}
#endif

void blendRow(const uint32_t* src, uint32_t* dst, int n, const uint32_t tint[4], bool tinted) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // _mm_set_epi16 lists the highest lane first, so this order puts B, G, R, A from the lowest
    // lane up, matching the unpacked pixels.
    const __m128i tint16 = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                                         static_cast<short>(tint[1]), static_cast<short>(tint[2]),
                                         static_cast<short>(tint[3]), static_cast<short>(tint[0]),
                                         static_cast<short>(tint[1]), static_cast<short>(tint[2]));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // With n = 10 this handles pixels 0 to 7 and leaves 8 and 9 to the loop at the end. The
    // unaligned loads and stores let a row start at whatever column the clipping gives.
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;   // all clear
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);              // all opaque
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Interleaving with zero widens bytes to 16-bit lanes, pixels 0 and 1 in lo, 2 and 3 in
        // hi. The results are at most 255, so the saturating pack changes no value.
        const __m128i lo = over2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint16, tinted);
        const __m128i hi = over2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint16, tinted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t s = src[i];
        if ((s >> 24) == 0) continue;
        dst[i] = !tinted && (s >> 24) == 255 ? s : over(s, dst[i], tint, tinted);
    }
}

}  // namespace

uint32_t blendOver(uint32_t s, uint32_t d, const uint32_t tint[4], bool tinted) { return over(s, d, tint, tinted); }

SDL_Surface* SoftwareBlend::target() {
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000u ||
        surface->format->Gmask != 0xFF00u || surface->format->Bmask != 0xFFu)
        return nullptr;
    // Runs after the checks, so a refused surface leaves the queue as it was. Without it, older
    // queued drawing would later land on top of pixels written directly.
    SDL_RenderFlush(renderer_);
    return surface;
}

bool SoftwareBlend::draw(SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect* clip, SDL_Color tint) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    // Equal sizes mean no scaling is needed, and SDL locks streaming textures only.
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || tw != dst.w || th != dst.h)
        return false;
    // A true result means nothing is left for the caller to draw, which also covers an invisible
    // or fully clipped picture.
    if (tint.a == 0) return true;
    SDL_Surface* window = target();   // flushed: what was queued lies under this picture
    if (!window) return false;
    // The renderer's viewport and scale are its defaults here: window pixels.
    SDL_Rect area{0, 0, window->w, window->h};
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return true;
    SDL_Rect box{};
    if (!SDL_IntersectRect(&area, &dst, &box)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
    const uint32_t channels[4] = {tint.r, tint.g, tint.b, tint.a};
    // The AND of the four bytes is 255 only when each of them is 255.
    const bool tinted = (tint.r & tint.g & tint.b & tint.a) != 255;
    for (int y = box.y; y < box.y + box.h; ++y) {
        // Clipped rows and columns are skipped in the source too: with dst.y = -3 and box.y = 0,
        // reading starts at source row 3. The pitch is in bytes, so it is applied before the cast
        // to pixels.
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                          static_cast<size_t>(y - dst.y) * static_cast<size_t>(pitch)) +
                        (box.x - dst.x);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(window->pixels) +
                                              static_cast<size_t>(y) * static_cast<size_t>(window->pitch)) +
                  box.x;
        blendRow(s, d, box.w, channels, tinted);
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace tangrelle::sdl
