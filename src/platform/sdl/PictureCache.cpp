#include "platform/sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFFu) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log)
    : renderer_(renderer), dir_(std::move(spritesDir)), log_(log) {}

PictureCache::~PictureCache() { clear(); }

int PictureCache::rasterSize(float pixels) {
    const long n = std::lround(pixels);
    return n < 1 ? 1 : static_cast<int>(std::min(n, 8192L));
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
    }
    SDL_Surface* natural = src.bytes.empty() ? nullptr : loadSvg(src.bytes, 0, 0);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        src.missing = true;
        src.bytes.clear();
        log_.write(in ? "Sprite does not rasterize: " + path : "Sprite missing: " + path);
    } else {
        src.width = natural->w;
        src.height = natural->h;
    }
    if (natural) SDL_FreeSurface(natural);
    return src;
}

SDL_Surface* PictureCache::rasterizeSurface(const Source& src, int width, int height) {
    // Keep the aspect ratio and cover the whole box; the renderer squeezes the other side.
    const bool byWidth = static_cast<float>(width) / src.width >= static_cast<float>(height) / src.height;
    SDL_Surface* loaded = loadSvg(src.bytes, byWidth ? width : 0, byWidth ? 0 : height);
    if (!loaded) return nullptr;
    // ARGB8888 is the layout of the usual window surfaces, which lets the software renderer
    // use its fast blitters instead of converting every pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return surface;
}

SDL_Texture* PictureCache::rasterize(const Source& src, int width, int height, size_t& bytes,
                                     bool& opaque) {
    SDL_Surface* surface = rasterizeSurface(src, width, height);
    if (!surface) return nullptr;
    opaque = isOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u;
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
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
    pixels_ = rasterizeSurface(src, width, height);
    if (pixels_) pixelsKey_ = key;
    return pixels_;
}

PictureCache::Picture PictureCache::get(const std::string& id, int width, int height) {
    if (id.empty() || width <= 0 || height <= 0) return {};
    const std::string key = id + '|' + std::to_string(width) + 'x' + std::to_string(height);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        order_.splice(order_.begin(), order_, it->second.order);
        return {it->second.texture, it->second.opaque};
    }
    Source& src = source(id);
    if (src.missing) return {};
    size_t bytes = 0;
    bool opaque = false;
    SDL_Texture* texture = rasterize(src, width, height, bytes, opaque);
    if (!texture) return {};
    evictTo(BYTE_BUDGET > bytes ? BYTE_BUDGET - bytes : 0);
    order_.push_front(key);
    entries_[key] = Entry{texture, bytes, opaque, order_.begin()};
    bytes_ += bytes;
    return {texture, opaque};
}

void PictureCache::evictTo(size_t budget) {
    while (bytes_ > budget && !order_.empty()) {
        auto it = entries_.find(order_.back());
        bytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        order_.pop_back();
    }
}

void PictureCache::clear() {
    evictTo(0);
    bytes_ = 0;
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    pixelsKey_.clear();
}

}  // namespace tangrelle::sdl
