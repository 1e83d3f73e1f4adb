#pragma once

#include <SDL.h>

#include <array>
#include <list>
#include <string>
#include <unordered_map>

namespace tangrelle::sdl {

// Small pictures drawn turned or mirrored (the drifting decorations, the left eyes of the
// faces) keep their turn for many frames. The software renderer turns a texture pixel by
// pixel on every draw, so each turn is baked once into a texture of its bounding box and
// then copied like any upright picture.
class TurnedPictureCache {
public:
    explicit TurnedPictureCache(SDL_Renderer* renderer);
    ~TurnedPictureCache();
    TurnedPictureCache(const TurnedPictureCache&) = delete;
    TurnedPictureCache& operator=(const TurnedPictureCache&) = delete;

    static constexpr int MAX_SIDE = 256;      // larger pictures are drawn turned directly
    static constexpr size_t MAX_ENTRIES = 128;

    struct Turned {
        SDL_Texture* texture = nullptr;       // nullptr: draw the picture turned directly
        int width = 0, height = 0;
    };
    // `source` (width x height pixels) turned by `angle` whole degrees clockwise on screen
    // and mirrored by `flip`; `key` names the picture and its raster size.
    Turned get(const std::string& key, SDL_Texture* source, int width, int height, int angle,
               SDL_RendererFlip flip);
    void clear();

private:
    struct Entry {
        Turned turned;
        std::list<std::string>::iterator order;
    };
    SDL_Renderer* renderer_;
    bool supported_ = false;
    bool software_ = false;   // baked turns kept as plain pixels
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_;            // most recently used first
};

// The corners of a texture drawn centred on (cx, cy), w x h pixels, turned by `angle`
// degrees clockwise on screen and mirrored by `flip`, tinted by `tint`: top-left, top-right,
// bottom-right, bottom-left of the texture, drawn as triangles (0 1 2) and (0 2 3).
std::array<SDL_Vertex, 4> texturedQuad(float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
                                       SDL_Color tint);

// Draws `texture` as those two triangles.
void drawTexturedQuad(SDL_Renderer* renderer, SDL_Texture* texture, float cx, float cy, float w,
                      float h, float angle, SDL_RendererFlip flip, SDL_Color tint);

}  // namespace tangrelle::sdl
