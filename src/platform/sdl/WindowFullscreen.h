#pragma once

#include <SDL.h>

#include <optional>

namespace tangrelle::sdl {

// F11's switch between a window and the whole screen.
//
// SDL's desktop fullscreen asks the window manager to fill the screen and at once takes the
// screen's size as the window's. On a bare X server (no window manager, such as Xvfb) nobody
// acts on the request: the window keeps its size while SDL draws for the whole screen, so the
// window shows a magnified corner of the picture. There the window is filled by hand instead
// (no border, moved to the screen's corner, sized to it) and put back the same way, so that the
// size SDL reports is the size the window really has. Back in the window, the old size is asked
// for again in both cases.
class WindowFullscreen {
public:
    void toggle(SDL_Window* window);

private:
    struct Windowed {
        SDL_Rect place{};      // the window's place and size before it filled the screen
        bool byHand = false;   // filled by hand rather than by SDL's fullscreen
    };
    std::optional<Windowed> windowed_;   // set while the screen is filled
};

}  // namespace tangrelle::sdl
