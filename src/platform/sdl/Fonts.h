#pragma once

#include <SDL_ttf.h>

#include <string>

namespace tangrelle::sdl {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

// Asks fontconfig for a font with Japanese glyphs, preferring the rounded face the art is
// drawn for (FontConfigLookup.cpp; the browser build has its font at a fixed path). false
// with a message when there is none.
bool findJapaneseFont(FontFile& out, std::string& error);

// The game's one font, opened once and set to the whole pixel size each text needs.
class FontCache {
public:
    explicit FontCache(FontFile file) : file_(std::move(file)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* at(int pixelSize);   // nullptr when the file cannot be opened
    const FontFile& file() const { return file_; }

private:
    FontFile file_;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
};

}  // namespace tangrelle::sdl
