#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Services.h"
#include "platform/sdl/FlatShapes.h"

namespace tangrelle::sdl {

// Textures of the SVG sprites, rasterized at exactly the size they are drawn at and kept in
// a least-recently-used cache with a pixel budget. A sprite that is missing or does not
// rasterize is logged once and then drawn as nothing.
//
// A tint (colour and opacity multiplying the picture) that a picture keeps for a few frames
// in a row is baked into a raster of its own: the software renderer copies plain pixels
// several times faster than it modulates them. Tints that change every frame (fades) are
// left to the renderer.
class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        SDL_Texture* texture = nullptr;   // nullptr when missing
        bool opaque = false;              // every pixel fully opaque
        bool tinted = false;              // the tint asked for is in the pixels
    };
    static constexpr uint32_t NO_TINT = 0xFFFFFFFFu;   // 0xRRGGBBAA
    // The texture of `id` for a box of width x height pixels, exactly that size. With a tint,
    // the tinted raster once the tint has stayed the same for a few frames.
    Picture get(const std::string& id, int width, int height, uint32_t tint = NO_TINT);
    // Called once a frame: tints count their steady frames by it.
    void beginFrame();
    void clear();                      // after a resize: everything is rasterized anew
    // The ARGB8888 pixels of `id` at that size, kept for the one picture asked for last (the
    // software renderer's turning background reads them every frame).
    const SDL_Surface* pixels(const std::string& id, int width, int height);

    // The shapes of `id` when it is made only of flat-filled shapes (read with the picture),
    // else nullptr.
    const FlatShapes* flatShapes(const std::string& id);

    // The whole pixel size a picture drawn `pixels` wide is rasterized at.
    static int rasterSize(float pixels);
    static constexpr size_t BYTE_BUDGET = 96u * 1024u * 1024u;

    size_t textureCount() const { return entries_.size(); }
    // Rasters made so far (cache misses, baked tints included).
    long rasterizedCount() const { return rasterized_; }
    size_t bytesUsed() const { return bytes_; }

private:
    struct Source {
        bool missing = false;
        std::string bytes;             // the SVG file
        int width = 0, height = 0;     // its natural size
        std::optional<FlatShapes> flat;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        bool opaque = false;
        long frame = 0;   // last drawn in this frame
        std::list<std::string>::iterator order;
    };
    struct Steady {
        long lastFrame = -2;
        int frames = 0;
    };
    static constexpr int STEADY_FRAMES = 3;
    Source& source(const std::string& id);
    Picture store(const std::string& key, const std::string& id, Source& src, int width, int height,
                  uint32_t tint);
    void markMissing(Source& src, const std::string& message);
    static bool loadableSvg(const Source& src);
    static SDL_Surface* copyOf(SDL_Texture* texture);
    SDL_Texture* rasterize(const Source& src, int width, int height, uint32_t tint, size_t& bytes, bool& opaque);
    // The raster of `src` at the size that covers the box width x height, aspect kept;
    // argb: in ARGB8888 (else in the SVG loader's own 32-bit layout).
    SDL_Surface* coverSurface(const Source& src, int width, int height, bool argb);
    // That raster brought to exactly the box.
    SDL_Surface* rasterizeSurface(const Source& src, int width, int height, bool argb);
    // `texture` (of `format`) brought to exactly the box by the GPU, through a target
    // texture; `texture` itself when it already has that size or the copy fails.
    SDL_Texture* toBox(SDL_Texture* texture, Uint32 format, int width, int height);
    // Drops the least recently used textures until `budget` bytes are left, but none drawn
    // in this frame while `keepThisFrame`: a GPU renderer may still hold it queued.
    void evictTo(size_t budget, bool keepThisFrame);

    SDL_Renderer* renderer_;
    std::string dir_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, Steady> steady_;   // per picture, size and tint
    long frame_ = 0;
    std::string untinted_;   // while baking a tint: the key of the untinted raster
    bool readablePixels_ = false;   // the renderer's textures can be read back when locked
    std::list<std::string> order_;     // most recent first
    size_t bytes_ = 0;
    long rasterized_ = 0;
    SDL_Surface* pixels_ = nullptr;
    std::string pixelsKey_;
};

}  // namespace tangrelle::sdl
