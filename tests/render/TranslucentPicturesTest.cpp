// Translucent and tinted upright pictures: the software renderer blends them with its own
// loop (four pixels at a time, then the rest one by one) and bakes steady tints into the
// rasters. Every pixel must be the exactly rounded source-over mix, whatever the width, and
// look the same before and after its tint is baked.
#include "RenderRig.h"

namespace tangrelle::rendertest {
namespace {

constexpr Color GROUND{0.2f, 0.4f, 0.6f, 1.0f};

class TranslucentPictures : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(assets + "/sprites/test/white.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                  "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#FFFFFF\"/></svg>");
    }
    support::TempDir assetsDir{"tangrelle-assets"};
    std::string assets = assetsDir.path();
};

int channel8(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

// (s * a + d * (255 - a)) / 255 to nearest, with the source channel s a white pixel tinted.
uint32_t expectedOver(Color tint, Color ground) {
    const int a = channel8(tint.a);
    auto mix = [a](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
    const int r = mix(channel8(tint.r), channel8(ground.r));
    const int g = mix(channel8(tint.g), channel8(ground.g));
    const int b = mix(channel8(tint.b), channel8(ground.b));
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) | 0xFFu;
}

struct Square {
    float width;
    Color tint;
    float y;
};
const Square SQUARES[] = {
    {1, {1, 1, 1, 0.5f}, 400},       {2, {1, 0, 0, 0.25f}, 360},     {3, {0, 1, 0, 0.75f}, 320},
    {4, {0, 0, 1, 0.5f}, 280},       {5, {1, 1, 0, 0.1f}, 240},      {7, {0.3f, 0.6f, 0.9f, 0.6f}, 200},
    {9, {1, 1, 1, 0.99f}, 160},      {16, {0.5f, 0.5f, 0.5f, 1.0f}, 120}, {37, {0.8f, 0.75f, 0.93f, 0.62f}, 80},
};

void buildSquares(Node& root) {
    Node* ground = root.addChild("ground");
    ground->picture = "test/white";
    ground->size = {640, 1136};
    ground->color = GROUND;
    for (const Square& sq : SQUARES) {
        Node* n = root.addChild("square");
        n->picture = "test/white";
        n->position = {0, sq.y};
        n->size = {sq.width, 8};
        n->color = sq.tint;
    }
}

// The pixels of the row through a square's middle that differ from the ground.
std::vector<uint32_t> squareRow(const RenderRig& rig, const sdl::RgbaImage& image, float y) {
    const uint32_t ground = rig.at(image, {-300, y});
    const int row = rig.pixelOf({0, y}).second;
    std::vector<uint32_t> out;
    for (int x = 0; x < image.width; ++x)
        if (image.at(x, row) != ground) out.push_back(image.at(x, row));
    return out;
}

TEST_F(TranslucentPictures, EveryPixelIsTheRoundedMixAtEveryWidth) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture(buildSquares);
    const sdl::RgbaImage image = rig.show(6);   // tints baked by now
    EXPECT_EQ(hex(rig.at(image, {-300, 0})), hex(expectedOver({GROUND.r, GROUND.g, GROUND.b, 1}, GROUND)));
    for (const Square& sq : SQUARES) {
        SCOPED_TRACE("width " + std::to_string(sq.width));
        const std::vector<uint32_t> row = squareRow(rig, image, sq.y);
        ASSERT_EQ(row.size(), static_cast<size_t>(sq.width));
        for (uint32_t px : row) EXPECT_EQ(hex(px), hex(expectedOver(sq.tint, GROUND)));
    }
}

TEST_F(TranslucentPictures, LookTheSameBeforeAndAfterTheirTintIsBaked) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture(buildSquares);
    const sdl::RgbaImage first = rig.show(0);   // tinted as drawn
    const sdl::RgbaImage later = rig.show(6);   // tints in the rasters
    ASSERT_EQ(first.pixels.size(), later.pixels.size());
    EXPECT_TRUE(first.pixels == later.pixels);
}

}  // namespace
}  // namespace tangrelle::rendertest
