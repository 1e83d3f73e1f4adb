#pragma once

#include <string>

namespace tangrelle {

// What the command line decides for the title screen.
struct TitleOptions {
    bool debug = false;          // show the "DEBUG" (reset) button
    std::string screenshotDir;   // non-empty: key A saves screenshots there
};

}  // namespace tangrelle
