#pragma once

#include <string>
#include <string_view>

namespace tangrelle::sdl {

// True when a video driver name stands for a screen a person looks at: not the headless
// drivers ("dummy", "offscreen") and not an empty or missing name.
bool driverShowsAScreen(std::string_view driver);

// Shows `message` in an error box when there is a screen to show it on: SDL's video starts
// (or already runs) on a driver that shows a screen. Waits until the player closes the box.
// Returns whether a box was shown; without a screen it does nothing.
bool showErrorBox(const std::string& title, const std::string& message);

}  // namespace tangrelle::sdl
