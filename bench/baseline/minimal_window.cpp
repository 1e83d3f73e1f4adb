// The start-up baseline: the least an SDL2 game does before its first frame. It opens a
// window with a software renderer, finds and opens the font, clears and presents once, says
// when it presented (in the game's --debug format) and then waits for the quit event.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/Fonts.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer || TTF_Init() != 0) return 1;
    tangrelle::sdl::FontFile file;
    std::string error;
    if (!tangrelle::sdl::findJapaneseFont(file, error)) return 1;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 32, file.index);
    if (!font) return 1;
    SDL_SetRenderDrawColor(renderer, 246, 240, 231, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::printf("Drawable: %d x %d pixels\n", w, h);
    std::printf("Frame 1 presented at %.3f ms, game time 0.000 s\n", ms);
    std::fflush(stdout);
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT) break;
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
