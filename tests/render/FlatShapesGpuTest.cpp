// A turned picture made of flat shapes looks the same drawn as untextured triangles as drawn
// from its raster: square, disc and rays, turned both ways, mirrored. Runs on the offscreen
// video driver when it offers a renderer besides the software one.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GpuScene.h"
#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::rendertest {
namespace {

constexpr int W = 180, H = 320;

// Pixels whose largest channel difference is over `levels`.
int pixelsOver(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int levels) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (largestDifference({a[i]}, {b[i]}) > levels) ++count;
    return count;
}

std::unique_ptr<Node> scene(float angle, bool mirrored) {
    auto made = std::make_unique<Node>("root");
    Node* back = made->addChild("back");
    back->picture = "ui/white";
    back->size = {2000, 4000};
    back->color = Color{0.2f, 0.6f, 0.3f, 1.0f};
    Node* sun = made->addChild("sun");
    sun->picture = "test/sun";
    sun->size = {520, 520};   // about 146 pixels
    sun->rotation = angle;
    if (mirrored) sun->scale = {-1, 1};
    return made;
}

TEST(FlatShapesOnAGpuRenderer, DrawsWhatTheRasterShows) {
    const support::TempDir assetsDir("tangrelle-assets");
    // An opaque square, a translucent disc on it (folded into one opaque colour) and rays
    // running out past the square's edge, in colours far apart so that edges show.
    writeText(assetsDir.path() + "/sprites/test/sun.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
              "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#203060\"/>"
              "<circle cx=\"50\" cy=\"50\" r=\"42\" fill=\"#FFFFFF\" fill-opacity=\"0.3\"/>"
              "<polygon points=\"50,50 130,40 130,62\" fill=\"#F0C020\" fill-opacity=\"0.6\"/>"
              "<polygon points=\"50,50 20,-40 -5,-20\" fill=\"#F0C020\" fill-opacity=\"0.6\"/>"
              "<polygon points=\"50,50 10,120 40,130\" fill=\"#E04010\" fill-opacity=\"0.8\"/>"
              "</svg>");
    GpuWindow gpu(W, H);
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    SDL_SetRenderDrawBlendMode(gpu.renderer, SDL_BLENDMODE_BLEND);
    GpuCaches caches(gpu.renderer, assetsDir.path() + "/sprites");
    ASSERT_NE(caches.pictures.flatShapes("test/sun"), nullptr);
    Viewport v;
    v.pixelWidth = W;
    v.pixelHeight = H;

    struct Case {
        float angle;
        bool mirrored;
    };
    for (const Case& c : {Case{7, false}, Case{45, false}, Case{-121.5f, false}, Case{200, true}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + (c.mirrored ? ", mirrored" : ""));
        const std::unique_ptr<Node> root = scene(c.angle, c.mirrored);
        sdl::NodeRenderer textured(gpu.renderer, caches.pictures, caches.texts);
        textured.setFlatShapes(false);
        sdl::NodeRenderer triangles(gpu.renderer, caches.pictures, caches.texts);
        textured.drawFrame(root.get(), nullptr, v);
        const std::vector<uint32_t> a = readPixels(gpu.renderer, W, H);
        triangles.drawFrame(root.get(), nullptr, v);
        const std::vector<uint32_t> b = readPixels(gpu.renderer, W, H);
        if (std::all_of(a.begin(), a.end(), [](uint32_t pixel) { return pixel == 0u; }))
            GTEST_SKIP() << "the window's pixels cannot be read back here";
        const int largest = largestDifference(a, b), over = pixelsOver(a, b, 8);
        std::printf("angle %.1f%s: largest difference %d, %d of %d pixels over 8 levels, calls %zu vs %zu\n", c.angle,
                    c.mirrored ? " mirrored" : "", largest, over, W * H, textured.drawCallsLastFrame(),
                    triangles.drawCallsLastFrame());
        // Only along the shapes' soft edges (some 800 pixels of them here, in colours some 200
        // levels apart) do the two differ, by a fraction of a pixel's coverage: the raster is
        // sampled between texels as it turns. A misplaced or missing shape differs by far
        // more over far more pixels.
        EXPECT_LE(largest, 64);
        EXPECT_LE(over, 900);
        EXPECT_LE(triangles.drawCallsLastFrame(), textured.drawCallsLastFrame() + 1);
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
