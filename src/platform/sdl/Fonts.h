#pragma once

#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

namespace tangrelle::sdl {

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

// Asks fontconfig for a font with Japanese glyphs, preferring the rounded face the art is
// drawn for. false with a message when there is none.
bool findJapaneseFont(FontFile& out, std::string& error);

// TTF fonts of one file opened at whole pixel sizes, the least recently used closed first.
class FontCache {
public:
    explicit FontCache(FontFile file) : file_(std::move(file)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* at(int pixelSize);   // nullptr when the file cannot be opened
    const FontFile& file() const { return file_; }
    static constexpr size_t CAPACITY = 12;

private:
    FontFile file_;
    std::list<int> order_;   // most recent first
    std::unordered_map<int, TTF_Font*> fonts_;
};

}  // namespace tangrelle::sdl
