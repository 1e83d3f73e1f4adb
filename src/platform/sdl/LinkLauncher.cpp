#include "platform/sdl/LinkLauncher.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define TANGRELLE_WATCH_LAUNCHER 1
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace tangrelle::sdl {

LinkLauncher::LinkLauncher(std::string command, Failure onFailure)
    : command_(std::move(command)), onFailure_(std::move(onFailure)) {}

#ifdef TANGRELLE_WATCH_LAUNCHER

void LinkLauncher::open(const std::string& url) {
    pid_t pid = 0;
    std::string program = command_, link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    const int failed = posix_spawnp(&pid, command_.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        onFailure_(url, "cannot start " + command_ + ": " + std::strerror(failed));
        return;
    }
    children_.push_back({static_cast<long>(pid), url, 0.0f});
}

void LinkLauncher::update(float dt) {
    for (size_t i = 0; i < children_.size();) {
        Child& c = children_[i];
        c.age += dt;
        int status = 0;
        const pid_t done = waitpid(static_cast<pid_t>(c.pid), &status, WNOHANG);
        if (done == 0) {   // still running
            ++i;
            continue;
        }
        // No answer at all (the launcher was reaped elsewhere, as when the game was started
        // with SIGCHLD ignored): nothing is known, so nothing is reported.
        const bool answered = done == static_cast<pid_t>(c.pid);
        const bool ok = answered && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // After the watch a late failure is not reported: the player has moved on.
        if (answered && !ok && c.age <= WATCH_SECONDS) {
            const std::string reason = WIFEXITED(status)
                                           ? command_ + " ended with " + std::to_string(WEXITSTATUS(status))
                                           : command_ + " did not finish normally";
            onFailure_(c.url, reason);
        }
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

#else

void LinkLauncher::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) onFailure_(url, SDL_GetError());
}

void LinkLauncher::update(float) {}

#endif

}  // namespace tangrelle::sdl
