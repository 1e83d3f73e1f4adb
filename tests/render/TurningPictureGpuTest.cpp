// A large opaque picture turning a little each frame over a plain fill (a sun with rays, a
// translucent picture over it): a window that keeps its pixels is drawn only where the turn
// changed it and in the boxes of what lies over it, and shows what drawing the whole frame
// shows. Runs on the offscreen video driver when it offers a renderer besides the software
// one.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GpuWindow.h"
#include "RenderRig.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::rendertest {
namespace {

constexpr int W = 360, H = 640;   // 0.5625 pixels a layout unit
constexpr float SUN = 560.0f;      // 315 pixels a side

std::string sunSvg() {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
        "<rect width=\"100\" height=\"100\" fill=\"#FFF7ED\"/>"
        "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#FFFFFF\" fill-opacity=\"0.5\"/>";
    // Eight rays from the centre, past the square's corners, of a colour that shows.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 45.0 * 3.14159265 / 180.0, b = a + 12.0 * 3.14159265 / 180.0;
        svg += "<polygon points=\"50,50 " + std::to_string(50 + 75 * std::cos(a)) + "," + std::to_string(50 + 75 * std::sin(a)) +
               " " + std::to_string(50 + 75 * std::cos(b)) + "," + std::to_string(50 + 75 * std::sin(b)) +
               "\" fill=\"#E05020\" fill-opacity=\"0.6\"/>";
    }
    return svg + "</svg>";
}

// A first small drawing (so that the fill is not the grown background), the fill, the sun, a
// translucent dot over its edge and another one that moves now and then.
struct Scene {
    std::unique_ptr<Node> root = std::make_unique<Node>("root");
    Node* sun = nullptr;
    Node* moving = nullptr;
    Scene() {
        Node* first = root->addChild("first");
        first->picture = "test/dot";
        first->position = {-280, 520};
        first->size = {40, 40};
        Node* fill = root->addChild("fill");
        fill->picture = "ui/white";
        fill->size = {1280, 2272};
        fill->color = Color{1.0f, 247.0f / 255.0f, 237.0f / 255.0f, 1.0f};
        sun = root->addChild("sun");
        sun->picture = "test/sun";
        sun->position = {0, 120};
        sun->size = {SUN, SUN};
        Node* dot = root->addChild("dot");
        dot->picture = "test/dot";
        dot->position = {200, 300};
        dot->size = {160, 160};
        moving = root->addChild("moving");
        moving->picture = "test/dot";
        moving->position = {0, -100};
        moving->size = {60, 60};
    }
};

struct Step {
    float angle;
    float extra;
};

TEST(TurningPictureOnAGpuRenderer, DrawsOnlyWhereTheTurnChangedItAndShowsTheWholeFrame) {
    const support::TempDir assetsDir("tangrelle-assets");
    writeText(assetsDir.path() + "/sprites/test/sun.svg", sunSvg());
    writeText(assetsDir.path() + "/sprites/test/dot.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
              "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#3060C0\" fill-opacity=\"0.5\"/></svg>");
    GpuWindow gpu(W, H);
    if (!gpu.renderer) GTEST_SKIP() << "no renderer besides the software one: " << SDL_GetError();
    SCOPED_TRACE(gpu.name);
    SDL_SetRenderDrawBlendMode(gpu.renderer, SDL_BLENDMODE_BLEND);
    doubles::CaptureLog log;
    sdl::PictureCache pictures(gpu.renderer, assetsDir.path() + "/sprites", log);
    sdl::FontCache fonts(sdl::FontFile{});
    sdl::TextCache texts(gpu.renderer, fonts);
    Viewport v;
    v.pixelWidth = W;
    v.pixelHeight = H;
    sdl::NodeRenderer kept(gpu.renderer, pictures, texts);
    kept.setWindowKeepsPixels(true);
    sdl::NodeRenderer whole(gpu.renderer, pictures, texts);

    // Small turns both ways and across 0 degrees; a long one (a pause); one frame where
    // another drawing moves too.
    Scene scene;
    std::vector<Step> steps;
    for (int i = 0; i < 12; ++i) steps.push_back({350.0f + 1.7f * static_cast<float>(i), 0});
    for (int i = 0; i < 6; ++i) steps.push_back({steps.back().angle - 0.9f, 0});
    steps.push_back({steps.back().angle + 40.0f, 0});
    steps.push_back({steps.back().angle + 1.0f, 0});
    steps.push_back({steps.back().angle + 1.0f, 30});
    steps.push_back({steps.back().angle + 1.0f, 30});
    const long sunPixels = std::lround(SUN * 0.5625f * SUN * 0.5625f);
    for (size_t k = 0; k < steps.size(); ++k) {
        const Step& step = steps[k];
        SCOPED_TRACE("frame " + std::to_string(k) + ", angle " + std::to_string(step.angle));
        scene.sun->rotation = step.angle;
        scene.moving->position.x = step.extra * static_cast<float>(k);
        kept.drawFrame(scene.root.get(), nullptr, v);
        const std::vector<uint32_t> a = readPixels(gpu.renderer, W, H);
        const long redrawn = kept.redrawnPixelsLastFrame();
        SDL_Texture* reference = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
        ASSERT_NE(reference, nullptr);
        SDL_SetRenderTarget(gpu.renderer, reference);
        whole.drawFrame(scene.root.get(), nullptr, v);
        const std::vector<uint32_t> b = readPixels(gpu.renderer, W, H);
        SDL_SetRenderTarget(gpu.renderer, nullptr);
        SDL_DestroyTexture(reference);
        if (std::all_of(a.begin(), a.end(), [](uint32_t pixel) { return pixel == 0u; }))
            GTEST_SKIP() << "the window's pixels cannot be read back here";
        // Where the turned square's edge crosses a ray, the pieces cut to the square may take
        // or leave a pixel whose centre lies on that edge (it is drawn again next frame, as
        // the edge goes on moving); elsewhere the two frames agree to rounding.
        int off = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (largestDifference({a[i]}, {b[i]}) > 1) ++off;
        EXPECT_LE(off, 4);
        // A small turn alone redraws less than the picture's own square (its box when turned
        // is larger still); the long turn and the moving drawing are drawn as before.
        const bool small = k > 0 && step.extra == 0.0f && std::fabs(step.angle - steps[k - 1].angle) < 2.0f;
        if (small) {
            EXPECT_LT(redrawn, sunPixels);
        }
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
