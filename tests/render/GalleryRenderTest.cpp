/*
 * Draws the gallery scene through RenderRig and compares single screenshot pixels with the
 * sprites' own colours. Each test starts the scene, shows a frame and then turns layout points
 * into pixels with pixelOf. The expected colours come from rasterizing the SVG files at the size a
 * cell has on screen, so an offset found in the raster can be used inside the drawn cell. The
 * tests cover the panel slots, the board cells with their eyes, windows of other shapes and a
 * resize while running.
 */
#include <set>

#include "gallery/GalleryScreen.h"
#include "RenderRig.h"
#include "rules/Const.h"

namespace tangrelle::rendertest {
namespace {

const std::string SPRITES = std::string(TANGRELLE_SOURCE_DIR) + "/assets/sprites/";

void startGallery(RenderRig& rig) {
    rig.director.registerScene("GalleryScene", [](Services& s, const Viewport& v) {
        return std::make_unique<GalleryScreen>(s, v);
    });
    rig.director.start("GalleryScene");
}

// A point of a cell of `size` pixels where the body is opaque and the face leaves it bare,
// and the body's colour there.
struct BodySample {
    // Stays -1 when an SVG cannot be rasterized or no point fits, so callers check x before they
    // index a screenshot with it.
    int x = -1, y = -1;
    uint32_t colour = 0;
};
// Scans the lower left of the cell row by row and takes the first match. For size 60 that is x 4
// to 19 and y 30 to 55, so the 3 x 3 block stays inside the raster. Below size 15 the x range is
// empty and nothing is found.
BodySample bareBodyPoint(int shapeClass, int size) {
    const auto body = sdl::rasterizeSvgFile(SPRITES + "panel/base/" + std::to_string(shapeClass) + ".svg", size, size);
    const auto face = sdl::rasterizeSvgFile(SPRITES + "panel/face/" + std::to_string(shapeClass) + ".svg", size, size);
    if (!body || !face) return {};
    for (int y = size / 2; y < size - 4; ++y)
        for (int x = 4; x < size / 3; ++x) {
            // Inside a 3 x 3 block of opaque body with no face, so a pixel of placement
            // rounding does not matter.
            bool ok = true;
            for (int j = -1; j <= 1 && ok; ++j)
                for (int i = -1; i <= 1 && ok; ++i)
                    ok = (body->at(x + i, y + j) & 0xFFu) == 0xFFu && (face->at(x + i, y + j) & 0xFFu) == 0;
            if (ok) return {x, y, body->at(x, y)};
        }
    return {};
}

class GalleryRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(SPRITES + "panel/base/0.svg")) GTEST_SKIP() << "no panel sprites yet";
    }
};

TEST_F(GalleryRender, EveryPanelShowsItsClassColourOnItsCellsOnly) {
    RenderRig rig;
    ASSERT_TRUE(rig.ok) << rig.error;
    startGallery(rig);
    const sdl::RgbaImage image = rig.show();
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 1136);

    // Every seventh pixel both ways is enough to tell a drawn gallery from a blank frame, on which
    // the checks for unused cells below could pass without meaning anything.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) colours.insert(image.at(x, y));
    EXPECT_GT(colours.size(), 100u) << "the screenshot looks empty";

    const int cell = static_cast<int>(GalleryScreen::SLOT_CELL);
    for (int p = 0; p < Const::PANEL_COUNT; ++p) {
        const int c = Const::henkanPanelC(p);
        const BodySample sample = bareBodyPoint(c, cell);
        ASSERT_GE(sample.x, 0) << "no bare body point on class " << c;
        std::vector<Vec2> cells = Const::retPanelInfo(p);
        // The centre cell is added by hand; the set drops the duplicate if the list holds it
        // already.
        cells.push_back({0, 0});
        std::set<std::pair<int, int>> used;
        for (Vec2 v : cells) used.insert({static_cast<int>(v.x), static_cast<int>(v.y)});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Vec2 centre = GalleryScreen::slotCellCentre(p, dx, dy);
                const auto [cx, cy] = rig.pixelOf(centre);
                // Subtracting half a cell leads from the cell's centre to its top left corner,
                // which is where the sample's offsets start.
                const uint32_t seen = image.at(cx - cell / 2 + sample.x, cy - cell / 2 + sample.y);
                // An unused cell is probed at the same offset and must be clearly off the class
                // colour; the gap between 16 and 40 keeps small blending differences from deciding
                // either way.
                if (used.count({dx, dy}))
                    EXPECT_LE(colourDistance(seen, sample.colour), 16)
                        << "panel " << p << " cell (" << dx << "," << dy << ") shows " << hex(seen)
                        << ", expected " << hex(sample.colour);
                else
                    EXPECT_GT(colourDistance(seen, sample.colour), 40)
                        << "panel " << p << " shows a cell at (" << dx << "," << dy << ")";
            }
    }
}

TEST_F(GalleryRender, BoardCellsShowBodiesAndMirroredEyes) {
    RenderRig rig;
    ASSERT_TRUE(rig.ok) << rig.error;
    startGallery(rig);
    const sdl::RgbaImage image = rig.show();
    const int s = static_cast<int>(GalleryScreen::BOARD_CELL);
    for (int item = 0; item <= 12; ++item) {
        // Items 0 to 10 are the panel classes; 11 and 12 both show the block's body.
        const std::string body = item < 11 ? "panel/base/" + std::to_string(item) : "block/base";
        const auto raster = sdl::rasterizeSvgFile(SPRITES + body + ".svg", s, s);
        ASSERT_TRUE(raster);
        // Left edge, half way down: body only, away from eyes and mouth.
        const int sx = s / 8, sy = s / 2;
        const auto [cx, cy] = rig.pixelOf(GalleryScreen::boardItemCentre(item));
        const uint32_t seen = image.at(cx - s / 2 + sx, cy - s / 2 + sy);
        EXPECT_LE(colourDistance(seen, raster->at(sx, sy)), 16) << "board item " << item << " shows " << hex(seen);
    }

    // The eye pictures are right eyes with their highlight right of centre; the left eye is
    // the same picture mirrored, so its highlight sits left of its centre.
    const Vec2 centre = GalleryScreen::boardItemCentre(0);
    const float s0 = GalleryScreen::BOARD_CELL;
    // Mean horizontal distance of the nearly white pixels from the eye's centre: whites at 2, 3
    // and 4 give 3. The box reaches 0.14 of a cell and the eyes sit 0.18 off the middle, so
    // neither box touches the other eye. With no white pixel it returns 0, which fails both
    // expectations below.
    auto highlightOffset = [&](float eyeX) {
        const Vec2 eyeCentre = centre + Vec2{eyeX * s0, 0.05f * s0};
        const auto [ex, ey] = rig.pixelOf(eyeCentre);
        const int half = static_cast<int>(0.14f * s0);
        double sum = 0;
        int count = 0;
        for (int j = -half; j <= half; ++j)
            for (int i = -half; i <= half; ++i) {
                const uint32_t px = image.at(ex + i, ey + j);
                if (channelOf(px, 24) > 225 && channelOf(px, 16) > 225 && channelOf(px, 8) > 225) {
                    sum += i;
                    ++count;
                }
            }
        return count > 0 ? sum / count : 0.0;
    };
    EXPECT_GT(highlightOffset(0.18f), 0.8);
    EXPECT_LT(highlightOffset(-0.18f), -0.8) << "the left eye is not drawn mirrored";
}

// The layout is fitted and centred in any window, and the background covers the spare bands.
TEST_F(GalleryRender, FitsAndCentresInWindowsOfOtherShapes) {
    // The first window keeps the proportions of 640 x 1136 at three quarters of the size; the
    // second has room to spare at the sides, the third above and below.
    const struct {
        int w, h;
    } windows[] = {{480, 852}, {1000, 1136}, {640, 1500}};
    for (const auto& win : windows) {
        SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
        RenderRig rig(win.w, win.h);
        ASSERT_TRUE(rig.ok) << rig.error;
        startGallery(rig);
        const sdl::RgbaImage image = rig.show();
        ASSERT_EQ(image.width, win.w);
        const Viewport& v = rig.director.viewport();
        // The scale counts layout units per pixel, so dividing gives the cell's size on this
        // screen, cut to whole pixels.
        const int cell = static_cast<int>(GalleryScreen::SLOT_CELL / v.scale());
        const BodySample sample = bareBodyPoint(3, cell);
        ASSERT_GE(sample.x, 0);
        const auto [cx, cy] = rig.pixelOf(GalleryScreen::slotCentre(5));
        EXPECT_LE(colourDistance(image.at(cx - cell / 2 + sample.x, cy - cell / 2 + sample.y), sample.colour), 20);
        // Corners of the window: the pastel background, not the bare clear colour.
        for (auto [x, y] : {std::pair{1, 1}, std::pair{win.w - 2, win.h - 2}})
            EXPECT_NE(image.at(x, y) >> 8, 0xF6F0E7u) << "spare band at " << x << "," << y << " is not covered";
    }
}

TEST_F(GalleryRender, FollowsAWindowResize) {
    RenderRig rig(640, 1136);
    ASSERT_TRUE(rig.ok) << rig.error;
    startGallery(rig);
    // A frame at the old size comes first, so the resize meets a scene already laid out and drawn.
    rig.show();
    rig.frontEnd->setWindowSize(320, 568);
    const sdl::RgbaImage image = rig.show();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 568);
    EXPECT_FLOAT_EQ(rig.director.viewport().pixelWidth, 320.0f);
    // 320 x 568 is half the starting window each way, so a cell is half as many pixels wide.
    const int cell = static_cast<int>(GalleryScreen::SLOT_CELL / 2);
    const BodySample sample = bareBodyPoint(10, cell);
    ASSERT_GE(sample.x, 0);
    const auto [cx, cy] = rig.pixelOf(GalleryScreen::slotCentre(26));
    EXPECT_LE(colourDistance(image.at(cx - cell / 2 + sample.x, cy - cell / 2 + sample.y), sample.colour), 20);
}

}  // namespace
}  // namespace tangrelle::rendertest
