/*
 * Draws textures as turned, mirrored quads and bakes small ones into upright textures for reuse. A
 * cache miss renders the quad into a transparent target the size of its bounding box, reads it
 * back into a streaming texture on a software renderer, then restores the caller's render target
 * and clip. The map owns the baked textures and the list orders their keys by use, so the two must
 * change together. An empty result means nothing was baked or stored, and a later call tries
 * again.
 */
#include "platform/sdl/TurnedPictureCache.h"

#include <cmath>

namespace tangrelle::sdl {

std::array<SDL_Vertex, 4> texturedQuad(float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
                                       SDL_Color tint) {
    const float rad = angle * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float hw = w / 2.0f, hh = h / 2.0f;
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    // Corners top-left, top-right, bottom-right, bottom-left (y down).
    const float cornerX[4] = {-hw, hw, hw, -hw};
    const float cornerY[4] = {-hh, -hh, hh, hh};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    std::array<SDL_Vertex, 4> vertices{};
    // At 90 degrees c is about 0 and s about 1, so the top-left corner (-hw, -hh) lands at (+hh,
    // -hw), the upper right on screen.
    for (int i = 0; i < 4; ++i) {
        // Clockwise on screen with y down is the usual rotation formula.
        vertices[i].position = {cx + cornerX[i] * c - cornerY[i] * s, cy + cornerX[i] * s + cornerY[i] * c};
        vertices[i].color = tint;
        // Mirroring swaps texture coordinates rather than corners, so it happens along the
        // picture's own axes before the turn, and the vertex order stays the same.
        vertices[i].tex_coord = {flipX ? 1.0f - u[i] : u[i], flipY ? 1.0f - v[i] : v[i]};
    }
    return vertices;
}

void drawTexturedQuad(SDL_Renderer* renderer, SDL_Texture* texture, float cx, float cy, float w,
                      float h, float angle, SDL_RendererFlip flip, SDL_Color tint) {
    const std::array<SDL_Vertex, 4> vertices = texturedQuad(cx, cy, w, h, angle, flip, tint);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The vertex colours carry the tint; the texture's own modulation stays neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer, texture, vertices.data(), 4, indices, 6);
}

TurnedPictureCache::TurnedPictureCache(SDL_Renderer* renderer)
    : renderer_(renderer), supported_(renderer && SDL_RenderTargetSupported(renderer)) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TurnedPictureCache::~TurnedPictureCache() { clear(); }

// Textures returned earlier by get() are invalid after this.
void TurnedPictureCache::clear() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.turned.texture);
    entries_.clear();
    order_.clear();
}

TurnedPictureCache::Turned TurnedPictureCache::get(const std::string& key, SDL_Texture* source,
                                                   int width, int height, int angle,
                                                   SDL_RendererFlip flip) {
    // The limit applies to the unturned size; a 256 x 256 picture at 45 degrees still bakes into a
    // 363 x 363 box.
    if (!supported_ || width > MAX_SIDE || height > MAX_SIDE || width <= 0 || height <= 0) return {};
    // A hit never looks at the source texture, so changed pixels need a new key or a clear().
    // Angles are not normalised: 0 and 360 make separate entries.
    const std::string full = key + '|' + std::to_string(angle) + '|' + std::to_string(static_cast<int>(flip));
    if (auto it = entries_.find(full); it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.order);
        return it->second.turned;
    }
    const double rad = angle * 3.14159265358979 / 180.0;
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    Turned turned;
    // The small subtraction absorbs rounding noise: a 100 x 40 picture at 90 degrees gives a width
    // a hair above 40, which would otherwise round up to 41.
    turned.width = static_cast<int>(std::ceil(width * c + height * s - 1e-6));
    turned.height = static_cast<int>(std::ceil(width * s + height * c - 1e-6));
    turned.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       turned.width, turned.height);
    if (!turned.texture) return {};
    // Baking borrows the caller's renderer in the middle of its drawing, so target and clip are
    // read before the switch and put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (SDL_SetRenderTarget(renderer_, turned.texture) != 0) {
        SDL_DestroyTexture(turned.texture);
        return {};
    }
    // The corners of the box that the turned picture does not cover stay transparent.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copy the pixels as they are (alpha included) into the clear target.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    drawTexturedQuad(renderer_, source, turned.width / 2.0f, turned.height / 2.0f,
                     static_cast<float>(width), static_cast<float>(height), static_cast<float>(angle), flip,
                     SDL_Color{255, 255, 255, 255});
    SDL_SetTextureBlendMode(source, mode);
    if (software_) {
        // Kept as plain pixels, which the software renderer's fast blend reads in place.
        SDL_Texture* readable = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                  turned.width, turned.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (readable && SDL_LockTexture(readable, nullptr, &pixels, &pitch) == 0) {
            // Pixels are read from the current render target, so this has to run before the
            // previous target is restored. If any step fails, the target texture is kept as the
            // result.
            const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
            SDL_UnlockTexture(readable);
            if (read) {
                SDL_DestroyTexture(turned.texture);
                turned.texture = readable;
                // Ownership has passed to the result, so the cleanup below must not destroy it.
                readable = nullptr;
            }
        }
        if (readable) SDL_DestroyTexture(readable);
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    // Set only now, because the texture may have been replaced by the readable one above.
    SDL_SetTextureBlendMode(turned.texture, SDL_BLENDMODE_BLEND);

    if (entries_.size() >= MAX_ENTRIES) {
        // This refers to the string inside the list node, so the node is popped last, after both
        // map accesses.
        const std::string& oldest = order_.back();
        SDL_DestroyTexture(entries_[oldest].turned.texture);
        entries_.erase(oldest);
        order_.pop_back();
    }
    // The key goes into the list first, since the entry stores an iterator to that new node.
    order_.push_front(full);
    entries_[full] = Entry{turned, order_.begin()};
    return turned;
}

}  // namespace tangrelle::sdl
