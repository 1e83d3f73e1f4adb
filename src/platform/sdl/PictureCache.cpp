#include "platform/sdl/PictureCache.h"

#include "platform/sdl/SvgSize.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace tangrelle::sdl {

namespace {

SDL_Surface* loadSvg(const std::string& bytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

bool isOpaque(SDL_Surface* surface) {
    const Uint32 alpha = surface->format->Amask;
    if (alpha == 0) return true;
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & alpha) != alpha) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log)
    : renderer_(renderer), dir_(std::move(spritesDir)), log_(log) {
    // Only the software renderer's locked textures hold their pixels; elsewhere (OpenGL and
    // its kin) a lock hands out a write-only buffer of undefined content.
    SDL_RendererInfo info;
    readablePixels_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

PictureCache::~PictureCache() { clear(); }

int PictureCache::rasterSize(float pixels) {
    const long n = std::lround(pixels);
    return n < 1 ? 1 : static_cast<int>(std::min(n, 8192L));
}

bool PictureCache::loadableSvg(const Source& src) {
    SDL_Surface* surface = loadSvg(src.bytes, 1, 1);
    if (!surface) return false;
    SDL_FreeSurface(surface);
    return true;
}

void PictureCache::markMissing(Source& src, const std::string& message) {
    src.missing = true;
    src.bytes.clear();
    log_.write(message);
}

PictureCache::Source& PictureCache::source(const std::string& id) {
    auto it = sources_.find(id);
    if (it != sources_.end()) return it->second;
    Source& src = sources_[id];
    const std::string path = dir_ + "/" + id + ".svg";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        src.bytes = buffer.str();
        src.flat = FlatShapes::parse(src.bytes);
    }
    // The natural size decides which side a raster is fitted by. The root element says it;
    // rasterizing the whole picture to learn it costs as much as drawing it (tens of
    // milliseconds for a full-screen background at start-up).
    if (const std::optional<SvgSize> size = src.bytes.empty() ? std::nullopt : readSvgSize(src.bytes)) {
        src.width = static_cast<int>(std::ceil(size->width));
        src.height = static_cast<int>(std::ceil(size->height));
        return src;
    }
    SDL_Surface* natural = src.bytes.empty() ? nullptr : loadSvg(src.bytes, 0, 0);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        markMissing(src, in ? "Sprite does not rasterize: " + path : "Sprite missing: " + path);
    } else {
        src.width = natural->w;
        src.height = natural->h;
    }
    if (natural) SDL_FreeSurface(natural);
    return src;
}

const FlatShapes* PictureCache::flatShapes(const std::string& id) {
    const Source& src = source(id);
    return src.missing || !src.flat ? nullptr : &*src.flat;
}

SDL_Surface* PictureCache::coverSurface(const Source& src, int width, int height, bool argb) {
    // Keep the aspect ratio and cover the whole box.
    const bool byWidth = static_cast<float>(width) / src.width >= static_cast<float>(height) / src.height;
    SDL_Surface* surface = loadSvg(src.bytes, byWidth ? width : 0, byWidth ? 0 : height);
    if (!surface) return nullptr;
    if (argb && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // ARGB8888 is the layout of the usual window surfaces, which lets the software
        // renderer use its fast blitters instead of converting every pixel.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    return surface;
}

SDL_Surface* PictureCache::rasterizeSurface(const Source& src, int width, int height, bool argb) {
    // The covering raster brought to exactly the box (the renderer would otherwise stretch
    // it on every draw, on its slow path).
    SDL_Surface* surface = coverSurface(src, width, height, argb);
    if (!surface || (surface->w == width && surface->h == height)) return surface;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(surface);
    return exact;
}

namespace {

// Multiplies every pixel by the tint, as the renderer's colour and alpha modulation would,
// in the surface's own 32-bit layout (ARGB8888 or the SVG loader's RGBA bytes).
void applyTint(SDL_Surface* surface, uint32_t tint) {
    const SDL_PixelFormat& f = *surface->format;
    const Uint32 tr = (tint >> 24) & 0xFFu, tg = (tint >> 16) & 0xFFu, tb = (tint >> 8) & 0xFFu, ta = tint & 0xFFu;
    const auto scaled = [](Uint32 p, Uint8 shift, Uint32 by) { return (((p >> shift) & 0xFFu) * by / 255u) << shift; };
    if (SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            row[x] = scaled(p, f.Ashift, ta) | scaled(p, f.Rshift, tr) | scaled(p, f.Gshift, tg) | scaled(p, f.Bshift, tb);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

// A copy of a streaming ARGB8888 texture's pixels; nullptr when it cannot be read.
SDL_Surface* PictureCache::copyOf(SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy)
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<Uint8*>(copy->pixels) + static_cast<size_t>(y) * static_cast<size_t>(copy->pitch),
                        static_cast<const Uint8*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        static_cast<size_t>(w) * 4u);
    SDL_UnlockTexture(texture);
    return copy;
}

SDL_Texture* PictureCache::rasterize(const Source& src, int width, int height, uint32_t tint, size_t& bytes,
                                     bool& opaque) {
    // A tinted raster starts from the untinted one when that is at hand: copying its pixels
    // is far cheaper than rasterizing the SVG again.
    SDL_Surface* surface = nullptr;
    if (tint != NO_TINT && readablePixels_) {
        auto it = untinted_.empty() ? entries_.end() : entries_.find(untinted_);
        if (it != entries_.end()) surface = copyOf(it->second.texture);
    }
    // For the software renderer, ARGB8888 and streaming, so that its fast blend can read the
    // pixels in place. Elsewhere the loader's own layout and a static texture: a streaming
    // texture of the GPU renderers keeps a copy of its pixels in memory (11 MiB for a
    // full-screen background at 3x), converting the layout would hold a second raster while
    // it runs, and so would stretching the covering raster to the box: the GPU stretches it.
    if (!surface) surface = readablePixels_ ? rasterizeSurface(src, width, height, true) : coverSurface(src, width, height, false);
    if (!surface) return nullptr;
    if (tint != NO_TINT) applyTint(surface, tint);
    opaque = isOpaque(surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, surface->format->format,
                                             readablePixels_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                             surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    const Uint32 format = surface->format->format;
    SDL_FreeSurface(surface);
    if (texture) texture = toBox(texture, format, width, height);
    bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

SDL_Texture* PictureCache::toBox(SDL_Texture* texture, Uint32 format, int width, int height) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || (w == width && h == height)) return texture;
    SDL_Texture* exact = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!exact) return texture;   // drawn stretched then
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (SDL_SetRenderTarget(renderer_, exact) != 0) {
        SDL_DestroyTexture(exact);
        return texture;
    }
    // The pixels as they are (alpha included), filtered as the software stretch does.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const bool copied = SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!copied) {
        SDL_DestroyTexture(exact);
        return texture;
    }
    SDL_DestroyTexture(texture);
    return exact;
}

const SDL_Surface* PictureCache::pixels(const std::string& id, int width, int height) {
    if (id.empty() || width <= 0 || height <= 0) return nullptr;
    const std::string key = id + '|' + std::to_string(width) + 'x' + std::to_string(height);
    if (pixelsKey_ == key) return pixels_;
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    pixelsKey_.clear();
    Source& src = source(id);
    if (src.missing) return nullptr;
    pixels_ = rasterizeSurface(src, width, height, true);
    if (pixels_) pixelsKey_ = key;
    return pixels_;
}

PictureCache::Picture PictureCache::get(const std::string& id, int width, int height, uint32_t tint) {
    if (id.empty() || width <= 0 || height <= 0) return {};
    const std::string key = id + '|' + std::to_string(width) + 'x' + std::to_string(height);
    if (tint != NO_TINT) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "#%08x", static_cast<unsigned>(tint));
        const std::string tintedKey = key + hex;
        auto it = entries_.find(tintedKey);
        if (it != entries_.end()) {
            order_.splice(order_.begin(), order_, it->second.order);
            it->second.frame = frame_;
            return {it->second.texture, it->second.opaque, true};
        }
        // Count the frames in a row this tint is drawn; bake it once it is steady.
        Steady& s = steady_[tintedKey];
        if (s.lastFrame < frame_ - 1) s.frames = 0;
        if (s.lastFrame != frame_) ++s.frames;
        s.lastFrame = frame_;
        if (s.frames >= STEADY_FRAMES) {
            steady_.erase(tintedKey);
            Source& src = source(id);
            if (src.missing) return {};
            untinted_ = key;
            const Picture baked = store(tintedKey, id, src, width, height, tint);
            untinted_.clear();
            if (baked.texture) return baked;
        }
    }
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.order);
        it->second.frame = frame_;
        return {it->second.texture, it->second.opaque, false};
    }
    Source& src = source(id);
    if (src.missing) return {};
    return store(key, id, src, width, height, NO_TINT);
}

PictureCache::Picture PictureCache::store(const std::string& key, const std::string& id, Source& src, int width,
                                          int height, uint32_t tint) {
    size_t bytes = 0;
    bool opaque = false;
    SDL_Texture* texture = rasterize(src, width, height, tint, bytes, opaque);
    ++rasterized_;
    if (!texture) {
        // Its size was read from its first tag; the rest does not rasterize.
        if (!loadableSvg(src)) markMissing(src, "Sprite does not rasterize: " + dir_ + "/" + id + ".svg");
        return {};
    }
    evictTo(BYTE_BUDGET > bytes ? BYTE_BUDGET - bytes : 0, true);
    order_.push_front(key);
    entries_[key] = Entry{texture, bytes, opaque, frame_, order_.begin()};
    bytes_ += bytes;
    return {texture, opaque, tint != NO_TINT};
}

void PictureCache::evictTo(size_t budget, bool keepThisFrame) {
    while (bytes_ > budget && !order_.empty()) {
        auto it = entries_.find(order_.back());
        if (keepThisFrame && frame_ > 0 && it->second.frame == frame_) break;   // the rest is newer still
        bytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        order_.pop_back();
    }
}

void PictureCache::clear() {
    evictTo(0, false);
    steady_.clear();
    bytes_ = 0;
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    pixelsKey_.clear();
}

void PictureCache::beginFrame() {
    ++frame_;
    // Tints of fades are seen once and never again: forget them now and then.
    if (frame_ % 120 == 0)
        for (auto it = steady_.begin(); it != steady_.end();)
            it = it->second.lastFrame < frame_ - 1 ? steady_.erase(it) : std::next(it);
}

}  // namespace tangrelle::sdl
