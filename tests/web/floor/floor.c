/* The floor page of the browser benchmarks: the least a page built with the game's tool
   chain and SDL2 can do. It opens a window (the page's canvas) and a renderer as the game
   does, and every animation frame clears and presents it. The load benchmark's shell notes
   when the first frame was presented, as the game's page does. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static SDL_Texture* picture; /* with ?quad: a window-size opaque picture drawn every frame */
static int frames;

static void frame(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, (Uint8)(frames * 3), 0xf4, 0xff, 0xff);
    SDL_RenderClear(renderer);
    if (picture) SDL_RenderCopy(renderer, picture, NULL, NULL);
    SDL_RenderPresent(renderer);
    if (frames++ == 0) EM_ASM(if (typeof floorFirstFrame === 'function') floorFirstFrame());
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    /* The whole window at the screen's pixel density, as the game's canvas. */
    int w = EM_ASM_INT(return window.innerWidth);
    int h = EM_ASM_INT(return window.innerHeight);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    /* ?quad: one opaque textured quad over the whole window every frame, what a page pays
       that redraws a kept still layer in full instead of keeping the canvas's drawing. */
    if (EM_ASM_INT(return /[?&]quad(&|$)/.test(location.search) ? 1 : 0)) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!picture) return 1;
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer, picture);
        SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0x90, 0xff);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, NULL);
    }
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
