// The picture cache on a renderer whose textures cannot be read back (OpenGL and its kin,
// what a desktop window usually gets): a tint baked into a raster of its own must still
// show the picture. Runs on the offscreen video driver when it offers such a renderer.
#include <SDL.h>

#include <string>
#include <vector>

#include "GpuWindow.h"
#include "RenderRig.h"
#include "platform/sdl/PictureCache.h"

namespace tangrelle::rendertest {
namespace {

constexpr int SIZE = 32;

// What the texture shows, drawn alone over the whole of a SIZE x SIZE transparent black
// target: its pixels as 0xRRGGBBAA, row by row.
std::vector<uint32_t> shown(SDL_Renderer* renderer, SDL_Texture* texture) {
    std::vector<uint32_t> pixels(SIZE * SIZE, 0);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, SIZE, SIZE);
    if (!target) return pixels;
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), SIZE * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return pixels;
}

// Its middle pixel.
uint32_t middleOf(SDL_Renderer* renderer, SDL_Texture* texture) {
    return shown(renderer, texture)[SIZE / 2 * SIZE + SIZE / 2];
}

TEST(PictureCacheOnAGpuRenderer, BakedTintKeepsThePicture) {
    const support::TempDir assetsDir("tangrelle-assets");
    const std::string& assets = assetsDir.path();
    writeText(assets + "/sprites/test/white.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
              "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#FFFFFF\"/></svg>");
    {
        GpuWindow gpu;
        if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
        SCOPED_TRACE(gpu.name);
        doubles::CaptureLog log;
        sdl::PictureCache cache(gpu.renderer, assets + "/sprites", log);
        const uint32_t tint = 0xFF8000FFu;   // orange, opaque
        // The untinted raster first (as the free cells are drawn before their tint), then the
        // same picture tinted for enough frames in a row to bake it.
        SDL_Texture* untinted = cache.get("test/white", SIZE, SIZE).texture;
        ASSERT_NE(untinted, nullptr);
        ASSERT_EQ(middleOf(gpu.renderer, untinted), 0xFFFFFFFFu) << "the read-back itself does not work here";
        sdl::PictureCache::Picture baked;
        for (int frame = 0; frame < 8 && !baked.tinted; ++frame) {
            cache.beginFrame();
            baked = cache.get("test/white", SIZE, SIZE, tint);
        }
        ASSERT_TRUE(baked.tinted) << "the tint was never baked";
        const uint32_t shown = middleOf(gpu.renderer, baked.texture);
        EXPECT_EQ(shown >> 8, tint >> 8) << std::hex << shown;
        EXPECT_GT(shown & 0xFFu, 0xF0u) << std::hex << shown;
    }
}

// A picture of another shape than its box is rasterized covering the box, aspect kept, and
// brought to exactly the box: its texture has the box's size and shows the whole picture.
TEST(PictureCacheOnAGpuRenderer, APictureOfAnotherShapeFillsItsBoxExactly) {
    const support::TempDir assetsDir("tangrelle-assets");
    const std::string& assets = assetsDir.path();
    writeText(assets + "/sprites/test/halves.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
              "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#FF0000\"/>"
              "<rect x=\"100\" y=\"0\" width=\"100\" height=\"100\" fill=\"#0000FF\"/></svg>");
    GpuWindow gpu;
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    doubles::CaptureLog log;
    sdl::PictureCache cache(gpu.renderer, assets + "/sprites", log);
    SDL_Texture* texture = cache.get("test/halves", SIZE, SIZE).texture;
    ASSERT_NE(texture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, SIZE);
    EXPECT_EQ(h, SIZE);
    const std::vector<uint32_t> pixels = shown(gpu.renderer, texture);
    for (const auto& [x, want] : {std::pair{2, 0xFF0000FFu}, {SIZE / 4, 0xFF0000FFu}, {3 * SIZE / 4, 0x0000FFFFu},
                                  {SIZE - 3, 0x0000FFFFu}}) {
        SCOPED_TRACE(x);
        for (int y : {1, SIZE / 2, SIZE - 2}) EXPECT_EQ(pixels[static_cast<size_t>(y * SIZE + x)], want) << std::hex;
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
