// Rasterizes the game's SVG icon to a square PNG: tangrelle-icon INPUT.svg OUTPUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Exits with 2 for wrong arguments, 1 when reading or writing fails, and 0 once the PNG is in
// place.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tangrelle-icon INPUT.svg OUTPUT.png SIZE\n");
        return 2;
    }
    // atoi gives 0 for text with no leading number, which the range check refuses.
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "tangrelle-icon: SIZE must be 1..4096\n");
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "tangrelle-icon: cannot open %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    // The loader leaves the source open, so it is closed here, before the check, on success and
    // failure alike.
    SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "tangrelle-icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // Written beside the output and renamed over it last, so a failed save leaves an existing PNG
    // as it was.
    const std::string temp = std::string(argv[2]) + ".tmp";
    const bool saved = IMG_SavePNG(icon, temp.c_str()) == 0;
    SDL_FreeSurface(icon);
    if (!saved || std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "tangrelle-icon: cannot write %s: %s\n", argv[2], IMG_GetError());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
