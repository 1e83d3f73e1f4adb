#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tangrelle::sdl {

// Opens links in the desktop's browser and notices when that fails, so the caller can offer
// the link another way. On Linux the link is handed to a launcher program (xdg-open) whose
// exit is watched for a while: SDL_OpenURL there reports success as soon as it has forked,
// even when no browser can be found. Elsewhere SDL_OpenURL's answer is taken as it is.
//
// A launcher that is still running after WATCH_SECONDS has started a browser that stays in
// the foreground: that counts as opened. Finished launchers are reaped in update().
class LinkLauncher {
public:
    using Failure = std::function<void(const std::string& url, const std::string& reason)>;

    // `command`: the launcher program, looked up on PATH (Linux only).
    LinkLauncher(std::string command, Failure onFailure);
    void open(const std::string& url);
    void update(float dt);          // once per frame: collects launchers that have finished
    size_t watching() const { return children_.size(); }

    static constexpr float WATCH_SECONDS = 10.0f;
    static constexpr const char* DESKTOP_COMMAND = "xdg-open";

private:
    struct Child {
        long pid;
        std::string url;
        float age;
    };
    std::string command_;
    Failure onFailure_;
    std::vector<Child> children_;
};

}  // namespace tangrelle::sdl
