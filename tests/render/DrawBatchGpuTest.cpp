// Draws queued on a GPU renderer and made in runs of one texture show what drawing them one
// by one in tree order shows, in a few drawing calls: a board of one tile picture in many
// tints under marks that overlap some tiles, a clipped row, a turned tile, and fading dots in
// far corners (the window drawn again only there, each corner its own part). Runs on the
// offscreen video driver when it offers such a renderer.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GpuScene.h"
#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::rendertest {
namespace {

constexpr int W = 180, H = 320;

struct Way {
    const char* name;
    bool stillLayer;
    bool keepsPixels;
};

class DrawBatchOnAGpuRenderer : public ::testing::TestWithParam<Way> {};

TEST_P(DrawBatchOnAGpuRenderer, ShowsWhatDrawingOneByOneShowsInFewCalls) {
    const support::TempDir assetsDir("tangrelle-assets");
    writeSceneSprites(assetsDir.path() + "/sprites");
    GpuWindow gpu(W, H);
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    SDL_SetRenderDrawBlendMode(gpu.renderer, SDL_BLENDMODE_BLEND);
    GpuCaches caches(gpu.renderer, assetsDir.path() + "/sprites");
    sdl::NodeRenderer batched(gpu.renderer, caches.pictures, caches.texts);
    batched.setStillLayer(GetParam().stillLayer);
    batched.setWindowKeepsPixels(GetParam().keepsPixels);   // never presented: the window keeps them
    sdl::NodeRenderer oneByOne(gpu.renderer, caches.pictures, caches.texts);
    oneByOne.setStillLayer(false);
    oneByOne.setBatching(false);
    SDL_Texture* reference = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    ASSERT_NE(reference, nullptr);

    Viewport v;
    v.pixelWidth = W;
    v.pixelHeight = H;
    Node root("root");
    scenePicture(root, "test/bg", {0, 0}, {Viewport::LAYOUT_WIDTH, Viewport::LAYOUT_HEIGHT});
    // Each tile with its mark, in tree order; every third mark reaches over the next tile.
    for (int i = 0; i < 24; ++i) {
        const Vec2 at{-240.0f + 96.0f * static_cast<float>(i % 6), 400.0f - 110.0f * static_cast<float>(i / 6)};
        const Color tint = i % 3 == 0 ? Color{1, 1, 1, 1} : i % 3 == 1 ? Color{1, 0.6f, 0.3f, 0.6f} : Color{0.5f, 0.8f, 1, 0.85f};
        scenePicture(root, "test/tile", at, {90, 90}, tint);
        scenePicture(root, "test/dot", {at.x + (i % 3 == 0 ? 50.0f : 0.0f), at.y}, {40, 40});
    }
    Node* row = root.addChild("row");
    row->position = {0, -120};
    row->size = {400, 60};
    row->clipChildren = true;
    for (int i = 0; i < 4; ++i) scenePicture(*row, "test/tile", {-150.0f + 100.0f * static_cast<float>(i), 10}, {90, 90});
    scenePicture(root, "test/tile", {0, -300}, {120, 120})->rotation = 30;
    std::vector<Node*> fading;
    for (const Vec2 at : {Vec2{-230, -480}, Vec2{230, -480}, Vec2{-230, 500}, Vec2{230, 500}})
        fading.push_back(scenePicture(root, "test/dot", at, {60, 60}));

    int most = 0;
    size_t calls = 0, callsOneByOne = 0;
    for (int frame = 0; frame < 10; ++frame) {
        for (size_t i = 0; i < fading.size(); ++i)
            fading[i]->color.a = 0.1f + 0.08f * static_cast<float>((frame + static_cast<int>(i)) % 10);
        const std::vector<uint32_t> a = drawnFrame(gpu.renderer, nullptr, batched, root, v, W, H);
        const std::vector<uint32_t> b = drawnFrame(gpu.renderer, reference, oneByOne, root, v, W, H);
        if (std::all_of(a.begin(), a.end(), [](uint32_t pixel) { return pixel == 0u; }))
            GTEST_SKIP() << "the window's pixels cannot be read back here";
        most = std::max(most, largestDifference(a, b));
        calls = batched.drawCallsLastFrame();
        callsOneByOne = oneByOne.drawCallsLastFrame();
    }
    SDL_DestroyTexture(reference);
    // A cut copy samples its texture at the same points up to rounding; a still layer's
    // premultiplied colours round a little differently.
    EXPECT_LE(most, GetParam().stillLayer ? 2 : 1);
    EXPECT_GE(callsOneByOne, 50u);
    if (GetParam().keepsPixels) {
        // Four corners changed: the layer's copy and the dots over it, each one run for all four.
        EXPECT_GE(batched.fromStillLayerLastFrame(), 24) << "the layer was not used";
        EXPECT_EQ(batched.redrawnPixelsLastFrame() < W * H / 4, true) << "the whole window was drawn again";
        EXPECT_LE(calls, 2u);
    } else {
        // Background, tiles, marks, the clipped row, the turned tile, the dots: about one call each.
        EXPECT_LE(calls, 8u) << "one by one: " << callsOneByOne;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, DrawBatchOnAGpuRenderer,
                         ::testing::Values(Way{"Whole", false, false}, Way{"WholeWithLayer", true, false},
                                           Way{"OnlyWhereChangedWithLayer", true, true}),
                         [](const ::testing::TestParamInfo<Way>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tangrelle::rendertest
