#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// The renderer's current target as RGBA pixels, `width` x `height`.
inline std::vector<uint32_t> readPixels(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), width * 4);
    return pixels;
}

// Largest difference of any channel between two frames of RGBA pixels.
inline int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    return most;
}

}  // namespace tangrelle::rendertest
