/*
 * Opens the font file on the first request and afterwards only resizes that one handle, so a
 * pointer returned earlier takes on the size asked for last.
 */
#include "platform/sdl/Fonts.h"

#include <algorithm>

namespace tangrelle::sdl {

FontCache::~FontCache() {
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* FontCache::at(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    if (!font_) {
        font_ = TTF_OpenFontIndex(file_.path.c_str(), pixelSize, file_.index);
        if (!font_) return nullptr;
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
        size_ = pixelSize;
    }
    if (size_ != pixelSize) {
        if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
        size_ = pixelSize;
    }
    return font_;
}

}  // namespace tangrelle::sdl
