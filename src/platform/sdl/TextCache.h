#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/Node.h"
#include "platform/sdl/Fonts.h"

namespace tangrelle::sdl {

// Rendered lines of text, one texture per (string, pixel size, colour, alignment), kept in a
// least-recently-used cache. Alpha is applied when drawing, so a fade reuses the texture.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // rgb is 0xRRGGBB. An empty string or a failed render gives no texture.
    Rendered get(const std::string& value, int pixelSize, uint32_t rgb, TextAlign align);
    void clear();
    // Called once a frame: a line drawn in this frame stays (a GPU renderer may still hold
    // it queued), past the capacity if need be.
    void beginFrame() { ++frame_; }
    // Lines rendered so far (cache misses).
    long renderedCount() const { return rendered_; }

    static constexpr size_t CAPACITY = 256;

private:
    struct Entry {
        Rendered rendered;
        long frame = 0;
        std::list<std::string>::iterator order;
    };
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_;
    long rendered_ = 0;
    long frame_ = 0;
};

}  // namespace tangrelle::sdl
