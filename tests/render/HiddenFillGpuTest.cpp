// A plain fill under an opaque picture is not filled where the picture covers it: the frame
// shows what it shows when the fill is an opaque picture of the same colour (which is always
// drawn whole), upright and turned, whole and drawn only where it changed, with a
// translucent picture drawn between the two. Runs on the offscreen video driver when it
// offers a renderer besides the software one.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GpuScene.h"
#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::rendertest {
namespace {

constexpr int W = 180, H = 320;

std::vector<uint32_t> drawn(SDL_Renderer* renderer, sdl::NodeRenderer& nodes, const Node& root, const Viewport& v) {
    nodes.drawFrame(&root, nullptr, v);
    return readPixels(renderer, W, H);
}

// The scene with `fill` as its fill: a small first drawing (so that the fill is not the
// background), the fill on whole pixels, a translucent dot, then the opaque square turned.
std::unique_ptr<Node> scene(const std::string& fill, float angle, Vec2 squareAt) {
    auto made = std::make_unique<Node>("root");
    Node& root = *made;
    Node* first = root.addChild("first");
    first->picture = "test/dot";
    first->position = {-280, 520};
    first->size = {40, 40};
    Node* under = root.addChild("fill");
    under->picture = fill;
    under->size = {512, 1024};   // 144 x 288 pixels in a 180 x 320 window
    under->color = fill == "ui/white" ? Color{1.0f, 0.5f, 0.25f, 1.0f} : Color{1, 1, 1, 1};
    Node* dot = root.addChild("dot");
    dot->picture = "test/dot";
    dot->position = {squareAt.x + 40, squareAt.y};
    dot->size = {200, 200};
    Node* square = root.addChild("square");
    square->picture = "test/bg";
    square->position = squareAt;
    square->size = {360, 300};
    square->rotation = angle;
    return made;
}

TEST(HiddenFillOnAGpuRenderer, ShowsWhatFillingAllOfItShows) {
    const support::TempDir assetsDir("tangrelle-assets");
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">";
    writeText(assetsDir.path() + "/sprites/test/bg.svg",
              head + "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"#F4D0E0\"/>"
                     "<stop offset=\"1\" stop-color=\"#2040F8\"/></linearGradient></defs>"
                     "<rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></svg>");
    writeText(assetsDir.path() + "/sprites/test/dot.svg", head + "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#30C060\" fill-opacity=\"0.5\"/></svg>");
    writeText(assetsDir.path() + "/sprites/test/solid.svg", head + "<rect width=\"100\" height=\"100\" fill=\"#FF8040\"/></svg>");
    GpuWindow gpu(W, H);
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    SDL_SetRenderDrawBlendMode(gpu.renderer, SDL_BLENDMODE_BLEND);
    GpuCaches caches(gpu.renderer, assetsDir.path() + "/sprites");
    Viewport v;
    v.pixelWidth = W;
    v.pixelHeight = H;

    struct Case {
        bool keepsPixels;
        float angle;
        Vec2 at;
    };
    // Upright, turned a little, by half a right angle and past it; off the fill's edge; and
    // turning from frame to frame, drawn only where it changed.
    for (const Case& c : {Case{false, 0, {0, 0}}, Case{false, 17, {0, 100}}, Case{false, 45, {-40, -200}},
                          Case{false, -142.7f, {0, 0}}, Case{false, 30, {220, 400}}, Case{true, 0, {0, 0}}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + (c.keepsPixels ? ", only where it changed" : ""));
        sdl::NodeRenderer withFill(gpu.renderer, caches.pictures, caches.texts);
        sdl::NodeRenderer withPicture(gpu.renderer, caches.pictures, caches.texts);
        withFill.setWindowKeepsPixels(c.keepsPixels);
        for (int frame = 0; frame < (c.keepsPixels ? 8 : 1); ++frame) {
            const float angle = c.angle + 11.0f * static_cast<float>(frame);
            const std::unique_ptr<Node> filled = scene("ui/white", angle, c.at);
            const std::unique_ptr<Node> pictured = scene("test/solid", angle, c.at);
            const std::vector<uint32_t> a = drawn(gpu.renderer, withFill, *filled, v);
            // Another renderer's frame in between: the kept window is drawn anew below.
            SDL_Texture* reference = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
            ASSERT_NE(reference, nullptr);
            SDL_SetRenderTarget(gpu.renderer, reference);
            const std::vector<uint32_t> b = drawn(gpu.renderer, withPicture, *pictured, v);
            SDL_SetRenderTarget(gpu.renderer, nullptr);
            SDL_DestroyTexture(reference);
            if (std::all_of(a.begin(), a.end(), [](uint32_t pixel) { return pixel == 0u; }))
                GTEST_SKIP() << "the window's pixels cannot be read back here";
            EXPECT_LE(largestDifference(a, b), 1) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
