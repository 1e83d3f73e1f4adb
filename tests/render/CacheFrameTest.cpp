// The picture and text caches keep every texture asked for in the current frame, past their
// budget if need be: a GPU renderer holds the frame's draws queued until its end, and a
// texture destroyed in between would be drawn from freed memory. Once the next frame begins,
// the least recently used go as before.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "RenderRig.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"

namespace tangrelle::rendertest {
namespace {

struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

TEST(CacheFrame, TextsOfThisFrameStayPastTheCapacity) {
    sdl::FontFile file;
    std::string error;
    if (!sdl::findJapaneseFont(file, error)) GTEST_SKIP() << error;
    ASSERT_EQ(TTF_Init(), 0);
    {
        SoftwareTarget target;
        ASSERT_NE(target.renderer, nullptr);
        sdl::FontCache fonts(file);
        sdl::TextCache texts(target.renderer, fonts);
        texts.beginFrame();
        ASSERT_NE(texts.get("line 0", 12, 0, TextAlign::Center).texture, nullptr);
        for (size_t i = 1; i < sdl::TextCache::CAPACITY + 8; ++i) texts.get("line " + std::to_string(i), 12, 0, TextAlign::Center);
        const long rendered = texts.renderedCount();
        texts.get("line 0", 12, 0, TextAlign::Center);
        EXPECT_EQ(texts.renderedCount(), rendered) << "the frame's first line was dropped within the frame";

        // The next frame: one more line makes room by dropping the least recently used one.
        texts.beginFrame();
        texts.get("one more", 12, 0, TextAlign::Center);
        texts.get("line 1", 12, 0, TextAlign::Center);
        EXPECT_EQ(texts.renderedCount(), rendered + 2) << "nothing was dropped once the frame was over";
    }
    TTF_Quit();
}

TEST(CacheFrame, PicturesOfThisFrameStayPastTheBudget) {
    const support::TempDir assetsDir("tangrelle-assets");
    writeText(assetsDir.path() + "/sprites/test/square.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
              "<rect width=\"10\" height=\"10\" fill=\"#80C0FF\"/></svg>");
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    doubles::CaptureLog log;
    sdl::PictureCache pictures(target.renderer, assetsDir.path() + "/sprites", log);
    // Sizes whose rasters together pass the budget (each its own raster).
    constexpr int SIDE = 2048;
    const size_t each = static_cast<size_t>(SIDE) * SIDE * 4;
    const int count = static_cast<int>(sdl::PictureCache::BYTE_BUDGET / each) + 2;
    pictures.beginFrame();
    for (int i = 0; i < count; ++i) ASSERT_NE(pictures.get("test/square", SIDE + i, SIDE).texture, nullptr);
    EXPECT_GT(pictures.bytesUsed(), sdl::PictureCache::BYTE_BUDGET);
    const long made = pictures.rasterizedCount();
    pictures.get("test/square", SIDE, SIDE);
    EXPECT_EQ(pictures.rasterizedCount(), made) << "the frame's first picture was dropped within the frame";

    pictures.beginFrame();
    pictures.get("test/square", SIDE / 2, SIDE / 2);
    EXPECT_LE(pictures.bytesUsed(), sdl::PictureCache::BYTE_BUDGET) << "the next frame did not shrink the cache";
}

}  // namespace
}  // namespace tangrelle::rendertest
