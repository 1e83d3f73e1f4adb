#include "platform/sdl/Fonts.h"

namespace tangrelle::sdl {

// The page has no fontconfig: its one font (a subset of the rounded Japanese face, made at
// build time) is packed into the virtual file system at this path.
bool findJapaneseFont(FontFile& out, std::string& error) {
    out.path = "/fonts/game.ttf";
    out.index = 0;
    out.family = "MotoyaLMaru (subset)";
    (void)error;
    return true;
}

}  // namespace tangrelle::sdl
