/*
 * Gives a new screen its own empty root node and borrows services and viewport.
 */
#include "platform/Screen.h"

namespace tangrelle {

Screen::Screen(Services& services, const Viewport& viewport)
    : services_(services), viewport_(viewport), root_(std::make_unique<Node>("root")) {}

Screen::~Screen() = default;

}  // namespace tangrelle
