// A large opaque picture turning a little each frame over a plain fill (a sun with rays, a
// translucent picture over it): a window that keeps its pixels is drawn again only in bands
// of rows about the turned square, not in the whole upright box about it, and shows what
// drawing the whole frame shows. Runs on the offscreen video driver when it offers a
// renderer besides the software one.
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
constexpr float SUN = 400.0f;      // 225 pixels a side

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

TEST(TurningPictureOnAGpuRenderer, RedrawsBandsAboutItsSquareAndShowsTheWholeFrame) {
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

    // Small turns both ways about half a right angle (where the upright box is twice the
    // square) and across 0 degrees; one frame where another drawing moves too.
    Scene scene;
    std::vector<Step> steps;
    for (int i = 0; i < 10; ++i) steps.push_back({38.0f + 1.7f * static_cast<float>(i), 0});
    for (int i = 0; i < 5; ++i) steps.push_back({steps.back().angle - 0.9f, 0});
    steps.push_back({steps.back().angle + 1.0f, 30});
    for (int i = 0; i < 6; ++i) steps.push_back({357.0f + 1.3f * static_cast<float>(i), 0});
    const float side = SUN * 0.5625f;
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
        EXPECT_LE(largestDifference(a, b), 1);
        // A small turn alone redraws well under the upright box about the turned square.
        const float rad = step.angle * 3.14159265f / 180.0f;
        const float box = side * (std::fabs(std::cos(rad)) + std::fabs(std::sin(rad)));
        const bool small = k > 0 && step.extra == 0.0f && std::fabs(step.angle - steps[k - 1].angle) < 2.0f;
        if (small && std::fabs(std::sin(2.0f * rad)) > 0.8f) {
            EXPECT_LT(static_cast<float>(redrawn), 0.8f * box * box);
        }
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
