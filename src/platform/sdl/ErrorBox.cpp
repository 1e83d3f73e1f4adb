#include "platform/sdl/ErrorBox.h"

#include <SDL.h>

#include <csignal>

namespace tangrelle::sdl {

bool driverShowsAScreen(std::string_view driver) {
    return !driver.empty() && driver != "dummy" && driver != "offscreen";
}

bool showErrorBox(const std::string& title, const std::string& message) {
    // SDL falls back to an X11 box of its own whatever the driver, so the check comes first:
    // a headless run must never wait for a click nobody can give.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool shown = false;
    if (driverShowsAScreen(driver ? driver : "")) {
        // SDL's own handlers only queue a quit event, which nobody reads while the box waits:
        // the default handling lets SIGTERM and SIGINT end the process as usual.
        struct sigaction plain {}, oldTerm {}, oldInt {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(SIGTERM, &plain, &oldTerm);
        sigaction(SIGINT, &plain, &oldInt);
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
    }
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace tangrelle::sdl
