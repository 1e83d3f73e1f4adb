#include "platform/sdl/WindowFullscreen.h"

#include <cstring>

namespace tangrelle::sdl {

namespace {

// A window manager that frames windows tells X the size of its frame; a decorated window
// without a frame means no window manager runs. Other video drivers handle fullscreen
// themselves.
bool nobodyFramesTheWindow(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0) return false;
    int top = 0;
    return SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0 || top <= 0;
}

}  // namespace

void WindowFullscreen::toggle(SDL_Window* window) {
    // The window manager may have ended SDL's fullscreen on its own.
    if (windowed_ && !windowed_->byHand && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0)
        windowed_.reset();
    if (windowed_) {
        // SDL keeps the screen's size as the window's when no system event tells it better
        // (a bare X server, the headless drivers): the old size is asked for again.
        if (windowed_->byHand)
            SDL_SetWindowBordered(window, SDL_TRUE);
        else
            SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowed_->place.w, windowed_->place.h);
        SDL_SetWindowPosition(window, windowed_->place.x, windowed_->place.y);
        windowed_.reset();
        return;
    }
    Windowed before;
    SDL_GetWindowPosition(window, &before.place.x, &before.place.y);
    SDL_GetWindowSize(window, &before.place.w, &before.place.h);
    before.byHand = nobodyFramesTheWindow(window);
    if (!before.byHand) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
        windowed_ = before;
        return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
    windowed_ = before;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
}

}  // namespace tangrelle::sdl
