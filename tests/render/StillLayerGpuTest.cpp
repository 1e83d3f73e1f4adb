// The still layer on a GPU renderer shows what drawing every picture would: a scene with an
// opaque background, a decoration drifting under translucent, tinted, clipped, turned and
// mirrored pictures, and one picture fading over them, drawn frame by frame with the layer
// (into the window, drawing all of it or only where it changed) and without it (into a
// texture). Runs on the offscreen video driver when it offers such a renderer.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GpuScene.h"
#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::rendertest {
namespace {

constexpr int W = 180, H = 320;

// The window kept from frame to frame or not; enough still tiles for a layer, or too few
// (the frame is then drawn without one, and still only where it changed); tiles that cover
// the drifting decoration's part of the window, or small ones that cover little of it (that
// part then draws them again instead of blending the whole layer over it).
struct Scene {
    bool keepsPixels;
    int tiles;
    float tileSize = 100;
    bool smallTiles() const { return tileSize < 50; }
};

class StillLayerOnAGpuRenderer : public ::testing::TestWithParam<Scene> {};

TEST_P(StillLayerOnAGpuRenderer, ShowsWhatDrawingEveryPictureShows) {
    const bool keepsPixels = GetParam().keepsPixels;
    const int tiles = GetParam().tiles;
    const bool drawnAgain = keepsPixels && GetParam().smallTiles();
    const bool layered = tiles >= static_cast<int>(sdl::StillLayerPlan::MIN_ITEMS);
    const support::TempDir assetsDir("tangrelle-assets");
    writeSceneSprites(assetsDir.path() + "/sprites");
    GpuWindow gpu(W, H);
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    SDL_SetRenderDrawBlendMode(gpu.renderer, SDL_BLENDMODE_BLEND);
    GpuCaches caches(gpu.renderer, assetsDir.path() + "/sprites");
    sdl::NodeRenderer withLayer(gpu.renderer, caches.pictures, caches.texts);
    sdl::NodeRenderer without(gpu.renderer, caches.pictures, caches.texts);
    without.setStillLayer(false);
    // The window is never presented here, so it keeps its pixels from frame to frame.
    withLayer.setWindowKeepsPixels(keepsPixels);
    SDL_Texture* reference = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    ASSERT_NE(reference, nullptr);

    Viewport v;
    v.pixelWidth = W;
    v.pixelHeight = H;
    Node root("root");
    scenePicture(root, "test/bg", {0, 0}, {Viewport::LAYOUT_WIDTH, Viewport::LAYOUT_HEIGHT});
    Node* decor = scenePicture(root, "test/dot", {-250, 200}, {220, 220});
    for (int i = 0; i < tiles; ++i) {
        const Color tint = i % 3 == 0 ? Color{1, 1, 1, 1} : i % 3 == 1 ? Color{1, 0.6f, 0.3f, 0.6f} : Color{0.5f, 0.8f, 1, 0.85f};
        scenePicture(root, "test/tile", {-240.0f + 96.0f * static_cast<float>(i % 6), 300.0f - 110.0f * static_cast<float>(i / 6)},
                {GetParam().tileSize, GetParam().tileSize}, tint);
    }
    Node* window = root.addChild("window");
    window->position = {0, -320};
    window->size = {400, 120};
    window->clipChildren = true;
    scenePicture(*window, "test/tile", {-180, 20}, {160, 160}, {0.7f, 1, 0.7f, 0.9f});
    scenePicture(root, "test/tile", {-150, -450}, {120, 120})->rotation = 30;
    scenePicture(root, "test/dot", {150, -450}, {120, 90})->scale = {-1, 1};
    Node* fading = scenePicture(root, "test/dot", {60, 240}, {200, 200});

    int most = 0;
    long redrawn = 0;
    for (int frame = 0; frame < 12; ++frame) {
        decor->position.x += 37.0f;            // drifts under the tiles
        fading->color.a = 0.1f + 0.07f * static_cast<float>(frame);
        const std::vector<uint32_t> a = drawnFrame(gpu.renderer, nullptr, withLayer, root, v, W, H);
        const std::vector<uint32_t> b = drawnFrame(gpu.renderer, reference, without, root, v, W, H);
        if (std::all_of(a.begin(), a.end(), [](uint32_t pixel) { return pixel == 0u; }))
            GTEST_SKIP() << "the window's pixels cannot be read back here";
        most = std::max(most, largestDifference(a, b));
        redrawn = withLayer.redrawnPixelsLastFrame();
    }
    SDL_DestroyTexture(reference);
    // Premultiplied colours in 8 bits round a little differently from blending one by one.
    EXPECT_LE(most, 2);
    if (layered && drawnAgain) {
        EXPECT_GE(withLayer.stillLayerRedraws(), 1) << "no layer was made";
        EXPECT_EQ(withLayer.fromStillLayerLastFrame(), 0) << "the layer was blended over the changed part";
    } else if (layered) {
        EXPECT_GE(withLayer.fromStillLayerLastFrame(), tiles) << "the layer was not used";
        EXPECT_LE(withLayer.stillLayerRedraws(), 2) << "steady frames drew the layer anew";
    } else {
        EXPECT_EQ(withLayer.fromStillLayerLastFrame(), 0);
    }
    EXPECT_EQ(without.fromStillLayerLastFrame(), 0);
    if (keepsPixels) {
        EXPECT_LT(redrawn, W * H / 2) << "the whole window was drawn again";
    } else {
        EXPECT_EQ(redrawn, W * H);
    }
}

INSTANTIATE_TEST_SUITE_P(AllOrChangedParts, StillLayerOnAGpuRenderer,
                         ::testing::Values(Scene{false, 24}, Scene{true, 24}, Scene{true, 4}, Scene{true, 24, 30}),
                         [](const ::testing::TestParamInfo<Scene>& param) {
                             return std::string(param.param.keepsPixels ? "OnlyWhereChanged" : "Whole") +
                                    (param.param.tiles >= static_cast<int>(sdl::StillLayerPlan::MIN_ITEMS) ? "" : "WithoutLayer") +
                                    (param.param.smallTiles() ? "SmallTiles" : "");
                         });

}  // namespace
}  // namespace tangrelle::rendertest
