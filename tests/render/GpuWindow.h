#pragma once

#include <SDL.h>

#include <string>

namespace tangrelle::rendertest {

// A window and a renderer that is not the software one, or nothing.
struct GpuWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoUp = false;
    std::string name;
    explicit GpuWindow(int width = 64, int height = 64) {
        if (SDL_VideoInit("offscreen") != 0) return;
        videoUp = true;
        window = SDL_CreateWindow("gpu", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window) return;
        for (int i = 0; i < SDL_GetNumRenderDrivers() && !renderer; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) continue;
            renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (renderer) name = info.name;
        }
    }
    ~GpuWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_VideoQuit();
    }
};

}  // namespace tangrelle::rendertest
