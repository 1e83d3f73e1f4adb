#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/Services.h"

namespace tangrelle::sdl {

// Textures of the SVG sprites, rasterized at the size they are drawn at and kept in a
// least-recently-used cache with a pixel budget. A sprite that is missing or does not
// rasterize is logged once and then drawn as nothing.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;   // nullptr when missing
        bool opaque = false;              // every pixel fully opaque
    };
    // The texture of `id` for a box of width x height pixels.
    Picture get(const std::string& id, int width, int height);
    void clear();                      // after a resize: everything is rasterized anew
    // The ARGB8888 pixels of `id` at that size, kept for the one picture asked for last (the
    // software renderer's turning background reads them every frame).
    const SDL_Surface* pixels(const std::string& id, int width, int height);

    // The whole pixel size a picture drawn `pixels` wide is rasterized at.
    static int rasterSize(float pixels);
    static constexpr size_t BYTE_BUDGET = 96u * 1024u * 1024u;

    size_t textureCount() const { return entries_.size(); }
    size_t bytesUsed() const { return bytes_; }

private:
    struct Source {
        bool missing = false;
        std::string bytes;             // the SVG file
        int width = 0, height = 0;     // its natural size
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        bool opaque = false;
        std::list<std::string>::iterator order;
    };
    Source& source(const std::string& id);
    SDL_Texture* rasterize(const Source& src, int width, int height, size_t& bytes, bool& opaque);
    SDL_Surface* rasterizeSurface(const Source& src, int width, int height);
    void evictTo(size_t budget);

    SDL_Renderer* renderer_;
    std::string dir_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_;     // most recent first
    size_t bytes_ = 0;
    SDL_Surface* pixels_ = nullptr;
    std::string pixelsKey_;
};

}  // namespace tangrelle::sdl
