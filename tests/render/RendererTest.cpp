#include <SDL.h>

#include "RenderRig.h"
#include "platform/sdl/RunLog.h"

namespace tangrelle::rendertest {
namespace {

// Packed as red, green, blue, alpha from the high byte down, the order channelOf reads. The alpha
// is FF, so a comparison through hex() also demands an opaque pixel.
constexpr uint32_t RED = 0xFF0000FFu, BLUE = 0x0000FFFFu, WHITE = 0xFFFFFFFFu;

// A private assets folder: a square whose left half is red and right half blue (shows
// turning and mirroring), and a plain white square.
class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(assets + "/sprites/test/halves.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                  "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#FF0000\"/>"
                  "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"#0000FF\"/></svg>");
        writeText(assets + "/sprites/test/white.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                  "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#FFFFFF\"/></svg>");
    }
    static Node& square(Node& parent, const std::string& picture, Vec2 position, Vec2 size) {
        Node* n = parent.addChild(picture);
        n->picture = picture;
        n->position = position;
        n->size = size;
        return *n;
    }
    support::TempDir assetsDir{"tangrelle-assets"};
    std::string assets = assetsDir.path();
};

// Each case samples the middle of the red half and the middle of the blue half, far from the
// border between them, so exact colours can be demanded. Points are in layout space, with y up.
TEST_F(Renderer, TurnsMirrorsAndScalesPictures) {
    struct Case {
        const char* name;
        Vec2 parentScale;
        float parentRotation;
        Vec2 scale;
        float rotation;
        // Where the middles of the red and blue halves end up, for a square with side 100.
        Vec2 redAt, blueAt;
    };
    // Untransformed, red's middle is (-25, 0). A turn of 90 maps (x, y) to (-y, x), giving (0,
    // -25). A child mirrored in x has red at (25, 0), which its parent's turn then moves to (0,
    // 25), so the child's own transform applies before the parent's. The stretched case samples at
    // 75, beyond the plain square's edge at 50.
    const Case cases[] = {
        {"plain", {1, 1}, 0, {1, 1}, 0, {-25, 0}, {25, 0}},
        {"mirrored x", {1, 1}, 0, {-1, 1}, 0, {25, 0}, {-25, 0}},
        {"mirrored y keeps left and right", {1, 1}, 0, {1, -1}, 0, {-25, 0}, {25, 0}},
        {"quarter turn counter-clockwise", {1, 1}, 0, {1, 1}, 90, {0, -25}, {0, 25}},
        {"mirrored child of a turned parent", {1, 1}, 90, {-1, 1}, 0, {0, 25}, {0, -25}},
        {"mirroring parent of a turned child", {-1, 1}, 0, {1, 1}, 90, {0, -25}, {0, 25}},
        {"stretched", {1, 1}, 0, {2, 1}, 0, {-75, 0}, {75, 0}},
    };
    // Small turned pictures are baked once; large ones are turned pixel by pixel each frame.
    for (const float side : {100.0f, 400.0f}) {
        // Scales the sample points with the square: side 400 gives 4, so (-25, 0) becomes (-100,
        // 0). The farthest sample, 75 * 4 = 300, still lies inside the window's half width of 320.
        const float k = side / 100.0f;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(side)));
            // A new rig for each case, so no picture prepared for one case can serve another.
            RenderRig rig(640, 1136, assets);
            ASSERT_TRUE(rig.ok) << rig.error;
            rig.startFixture([&](Node& root) {
                Node* parent = root.addChild("parent");
                parent->scale = c.parentScale;
                parent->rotation = c.parentRotation;
                Node& n = square(*parent, "test/halves", {0, 0}, {side, side});
                n.scale = c.scale;
                n.rotation = c.rotation;
            });
            const sdl::RgbaImage image = rig.show();
            EXPECT_EQ(hex(rig.at(image, c.redAt * k)), hex(RED));
            EXPECT_EQ(hex(rig.at(image, c.blueAt * k)), hex(BLUE));
        }
    }
}

// The outer box spans x -50 to 50 and the inner one 10 to 110, both with y -50 to 50. Red may
// therefore show for x 10 to 50 only, the overlap of the two.
TEST_F(Renderer, ClipsChildrenToNestedBoxes) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture([&](Node& root) {
        Node* outer = root.addChild("outer");
        outer->size = {100, 100};
        outer->clipChildren = true;
        Node* inner = outer->addChild("inner");
        inner->position = {60, 0};
        inner->size = {100, 100};
        inner->clipChildren = true;
        // The offset of -60 cancels the inner box's 60, so this square is centred on the origin
        // and reaches 200 each way. It covers all four red sample points, which means only
        // clipping can keep red away from three of them.
        square(*inner, "test/white", {-60, 0}, {400, 400}).color = {1, 0, 0, 1};
        // A sibling outside any clip box draws freely.
        square(root, "test/white", {0, 300}, {400, 40}).color = {0, 0, 1, 1};
    });
    const sdl::RgbaImage image = rig.show();
    EXPECT_EQ(hex(rig.at(image, {30, 0})), hex(RED));        // inside both boxes
    // Compared with "not red" because the test draws no background of its own here.
    EXPECT_NE(hex(rig.at(image, {-30, 0})), hex(RED));       // inside outer only
    EXPECT_NE(hex(rig.at(image, {80, 0})), hex(RED));        // inside inner only
    EXPECT_NE(hex(rig.at(image, {30, 120})), hex(RED));      // outside both
    EXPECT_EQ(hex(rig.at(image, {180, 300})), hex(BLUE));
}

TEST_F(Renderer, TintsBlendsAndHidesInactiveNodes) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture([&](Node& root) {
        square(root, "test/white", {0, 0}, {640, 1136});
        // Half blue over white: red and green become 255 * 0.5, about 128, while blue stays 255.
        // The checks allow 3 for rounding.
        square(root, "test/white", {-100, 0}, {80, 80}).color = {0, 0, 1, 0.5f};
        square(root, "test/white", {100, 0}, {80, 80}).color = {1, 0, 0, 1};
        square(root, "test/white", {0, 200}, {80, 80}).active = false;
        Node& hiddenParent = square(root, "test/white", {0, -200}, {10, 10});
        hiddenParent.active = false;
        // The child is active itself and would show red over the white. Its inactive parent has to
        // hide it.
        square(hiddenParent, "test/white", {0, 0}, {80, 80}).color = {1, 0, 0, 1};
        square(root, "test/white", {200, 200}, {80, 80}).color = {0, 1, 0, 0};
    });
    const sdl::RgbaImage image = rig.show();
    const uint32_t half = rig.at(image, {-100, 0});
    EXPECT_NEAR(channelOf(half, 24), 128, 3);
    EXPECT_NEAR(channelOf(half, 16), 128, 3);
    EXPECT_EQ(channelOf(half, 8), 255);
    EXPECT_EQ(hex(rig.at(image, {100, 0})), hex(RED));
    EXPECT_EQ(hex(rig.at(image, {0, 200})), hex(WHITE));
    EXPECT_EQ(hex(rig.at(image, {0, -200})), hex(WHITE));
    EXPECT_EQ(hex(rig.at(image, {200, 200})), hex(WHITE));
}

// Nothing drawn before an opaque cover over the whole window can show, so the renderer skips
// it; what it must not skip: whatever comes after the cover, and everything when the cover is
// translucent or clipped by a parent to part of the window.
TEST_F(Renderer, CoversHideOnlyWhatTheyReallyHide) {
    struct Case {
        const char* name;
        float coverAlpha;
        bool clippedParent;
        uint32_t underneath;   // the red square drawn before the cover, as it shows
    } cases[] = {
        {"opaque cover", 1.0f, false, 0x00FF00FFu},
        {"translucent cover", 0.5f, false, 0x808000FFu},
        {"cover clipped by its parent", 1.0f, true, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderRig rig(640, 1136, assets);
        ASSERT_TRUE(rig.ok) << rig.error;
        rig.startFixture([&](Node& root) {
            square(root, "test/white", {0, 0}, {640, 1136});
            square(root, "test/white", {0, 0}, {80, 80}).color = {1, 0, 0, 1};
            Node& layer = *root.addChild("layer");
            Node& holder = square(layer, "test/white", {0, 300}, {100, 100});
            holder.color = {1, 1, 1, 0};   // an invisible box that may clip what it holds
            holder.clipChildren = c.clippedParent;
            // The offset of -300 undoes the holder's 300, which centres the cover on the window.
            // At 700 x 1200 it overlaps the 640 x 1136 window on all sides. When the holder clips,
            // only y 250 to 350 of it remains, so the red square at the origin stays visible.
            Node& cover = square(holder, "ui/white", {0, -300}, {700, 1200});
            // With alpha 0.5, green over red mixes to about 128 in both channels, the 0x808000FF
            // of the second case.
            cover.color = {0, 1, 0, c.coverAlpha};
            // Drawn after the cover, so it must be blue in all three cases.
            square(root, "test/white", {100, 0}, {80, 80}).color = {0, 0, 1, 1};
        });
        const sdl::RgbaImage image = rig.show();
        EXPECT_LE(colourDistance(rig.at(image, {0, 0}), c.underneath), 2) << hex(rig.at(image, {0, 0}));
        EXPECT_EQ(hex(rig.at(image, {100, 0})), hex(BLUE));
    }
}

// Columns of the window where dark text pixels lie in a band of rows around y.
std::pair<int, int> inkColumns(const sdl::RgbaImage& image, int y0, int y1) {
    // With no ink in the band the result stays (image.width, -1). Callers rely on this: lo > hi,
    // or a second value of -1, means nothing was found. Row y1 is excluded, and the rows must lie
    // inside the image.
    int lo = image.width, hi = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x)
            if (channelOf(image.at(x, y), 24) < 100) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

// The label has no size set, so alignment is measured from its position: centred text has its
// middle there, left text starts there and right text ends there.
TEST_F(Renderer, DrawsTextAlignedToTheNodeInBothScripts) {
    const struct {
        const char* value;
        TextAlign align;
    } cases[] = {{"Tangrelle", TextAlign::Center}, {"Tangrelle", TextAlign::Left},
                 {"Tangrelle", TextAlign::Right}, {"クリップボードにコピーしました", TextAlign::Center}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + std::string(" align ") + std::to_string(static_cast<int>(c.align)));
        RenderRig rig(640, 1136, assets);
        ASSERT_TRUE(rig.ok) << rig.error;
        rig.startFixture([&](Node& root) {
            square(root, "test/white", {0, 0}, {640, 1136});
            Node* label = root.addChild("label");
            label->position = {0, 100};
            label->setText(c.value);
            label->text->size = 40;
            label->text->color = {0, 0, 0, 1};
            label->text->align = c.align;
        });
        const sdl::RgbaImage image = rig.show();
        const auto [ax, ay] = rig.pixelOf({0, 100});
        // Layout y 100 is row 468 of 1136, so the line is searched in rows 438 to 497. The later
        // check for spilled text covers rows 528 to 667.
        const auto [lo, hi] = inkColumns(image, ay - 30, ay + 30);
        ASSERT_LE(lo, hi) << "no text drawn";
        EXPECT_GT(hi - lo, 100);
        EXPECT_EQ(inkColumns(image, ay + 60, ay + 200).second, -1) << "text spills below its line";
        switch (c.align) {
        case TextAlign::Center: EXPECT_NEAR((lo + hi) / 2, ax, 6); break;
        // The few pixels of tolerance leave room for the blank margin a glyph may have at its
        // side.
        case TextAlign::Left: EXPECT_GE(lo, ax); EXPECT_LE(lo, ax + 8); break;
        case TextAlign::Right: EXPECT_LE(hi, ax); EXPECT_GE(hi, ax - 8); break;
        }
    }
}

// While a fade covers the switch, the next screen's preview has its pictures and texts made
// after each frame is shown; the next screen's first frame then makes none of them.
TEST_F(Renderer, NextScreensPicturesAndTextsAreMadeBeforeItsFirstFrame) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture([](Node& root) { square(root, "test/white", {0, 0}, {640, 1136}); });
    rig.director.registerScene("Next", [](Services& s, const Viewport& v) {
        return std::make_unique<FixtureScreen>(s, v, [](Node& root) {
            square(root, "test/halves", {0, 200}, {300, 300}).rotation = 30.0f;
            Node* label = root.addChild("label");
            label->position = {0, -200};
            label->setText("Level 9");
            label->text->size = 38;
            label->text->color = {0, 0, 0, 1};
        }, nullptr);
    });
    rig.show();
    rig.director.prepareScene("Next");
    rig.show(3);   // the fade's frames, each warming after it is shown
    rig.director.start("Next");
    const sdl::FrontEnd::DrawStats before = rig.frontEnd->drawStats();
    rig.frontEnd->frame(1.0f / 60.0f);
    const sdl::FrontEnd::DrawStats after = rig.frontEnd->drawStats();
    EXPECT_GE(after.drawnLastFrame, 2);
    EXPECT_EQ(after.picturesRasterized - before.picturesRasterized, 0);
    EXPECT_EQ(after.textsRendered - before.textsRendered, 0);
}

// The graphics device gone: its textures only (a reset device), or the whole device until it
// comes back (a page's lost WebGL context, after which the window and renderer are made
// anew). Either way the frames after it show what they showed before, and a rebuilt window
// still takes the pointer; while the device is gone the game goes on without drawing.
TEST_F(Renderer, AfterTheGraphicsAreLostTheSameFrameIsDrawnAgain) {
    for (const bool wholeDevice : {false, true}) {
        SCOPED_TRACE(wholeDevice ? "lost and restored" : "device reset");
        RenderRig rig(320, 568, assets);
        ASSERT_TRUE(rig.ok) << rig.error;
        int presses = 0;
        float time = 0;
        rig.startFixture(
            [&](Node& root) {
                square(root, "test/white", {0, 0}, {640, 1136}).color = {0.9f, 0.9f, 0.8f, 1};
                square(root, "test/halves", {-100, 200}, {160, 160}).rotation = 30;
                Node& button = square(root, "test/white", {100, 300}, {80, 80});
                button.color = {1, 0, 0, 1};
                button.onPointer = [&](Node&, const PointerEvent& e) {
                    presses += e.phase == PointerPhase::Press;
                    return true;
                };
                Node* label = root.addChild("label");
                label->position = {0, -100};
                label->setText("Tangrelle");
                label->text->size = 40;
                label->text->color = {0, 0, 0, 1};
            },
            [&](Services&) { time += 1.0f / 60.0f; });
        const sdl::RgbaImage before = rig.show();
        if (wholeDevice) {
            rig.frontEnd->graphicsLost();
            const float lostAt = time;
            rig.show(3);
            EXPECT_GT(time, lostAt) << "the game stopped while the graphics were gone";
            rig.frontEnd->graphicsRestored();
        } else {
            SDL_Event reset{};
            reset.type = SDL_RENDER_DEVICE_RESET;
            SDL_PushEvent(&reset);
        }
        const sdl::RgbaImage after = rig.show();
        ASSERT_EQ(after.pixels.size(), before.pixels.size());
        EXPECT_TRUE(after.pixels == before.pixels) << "the frame after differs from the one before";
        EXPECT_EQ(rig.frontEnd->videoRebuilds(), wholeDevice ? 1 : 0);
        rig.frontEnd->simulateMouse(PointerPhase::Press, 210, 134);
        rig.frontEnd->simulateMouse(PointerPhase::Release, 210, 134);
        rig.show(1);
        EXPECT_EQ(presses, 1);
    }
}

TEST_F(Renderer, MissingPictureIsLoggedOnceAndDrawsNothing) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    rig.startFixture([&](Node& root) {
        square(root, "nothing/here", {0, 0}, {100, 100});
        square(root, "test/white", {200, 0}, {80, 80}).color = {1, 0, 0, 1};
    });
    const sdl::RgbaImage image = rig.show(5);
    std::ifstream file(rig.dataDir + "/" + sdl::RunLog::FILE_NAME);
    const std::string out((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(hex(rig.at(image, {200, 0})), hex(RED));
    size_t count = 0;
    for (size_t at = out.find("Sprite missing"); at != std::string::npos; at = out.find("Sprite missing", at + 1)) ++count;
    EXPECT_EQ(count, 1u) << out;
}

// A click in window coordinates (y down, points) reaches the node under it in layout space
// (y up), in a window half the layout's size.
TEST_F(Renderer, MouseInputReachesTheNodeUnderThePointer) {
    RenderRig rig(320, 568, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    std::vector<std::pair<PointerPhase, Vec2>> seen;
    rig.startFixture([&](Node& root) {
        Node& target = square(root, "test/white", {100, 300}, {80, 80});
        target.onPointer = [&](Node&, const PointerEvent& e) {
            // Records positions in layout units, where one pixel of this window is 2 units. That
            // is why the checks below allow 2.5.
            seen.emplace_back(e.phase, e.layout);
            return true;
        };
    });
    rig.show(1);
    // Layout (100, 300) is pixel (160 + 50, 284 - 150) in a 320 x 568 window.
    rig.frontEnd->simulateMouse(PointerPhase::Press, 210, 134);
    // Ten pixels to the right are 20 layout units, so x goes from 100 to 120, still within the
    // target's 60 to 140.
    rig.frontEnd->simulateMouse(PointerPhase::Drag, 220, 134);
    rig.frontEnd->simulateMouse(PointerPhase::Release, 220, 134);
    // The same point with y counted the wrong way misses.
    rig.frontEnd->simulateMouse(PointerPhase::Press, 210, 434);
    // Row 434 is layout y -300, where no node listens, so this pair must add nothing to the three
    // recorded events.
    rig.frontEnd->simulateMouse(PointerPhase::Release, 210, 434);
    rig.show(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, PointerPhase::Press);
    EXPECT_NEAR(seen[0].second.x, 100, 2.5f);
    EXPECT_NEAR(seen[0].second.y, 300, 2.5f);
    EXPECT_EQ(seen[1].first, PointerPhase::Drag);
    EXPECT_NEAR(seen[1].second.x, 120, 2.5f);
    EXPECT_EQ(seen[2].first, PointerPhase::Release);
}

// Touch: positions are fractions of the window; only the first finger is followed.
TEST_F(Renderer, TouchFollowsTheFirstFingerOnly) {
    RenderRig rig(320, 568, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    std::vector<std::pair<PointerPhase, Vec2>> seen;
    rig.startFixture([&](Node& root) {
        root.onPointer = [&](Node&, const PointerEvent& e) {
            seen.emplace_back(e.phase, e.layout);
            return true;
        };
        // Larger than the window, so a touch at any of the points used lands on the root.
        root.size = {4000, 4000};
    });
    rig.show(1);
    // (0.75, 0.25) of the window is layout (160, 284).
    rig.frontEnd->simulateFinger(PointerPhase::Press, 1, 0.75f, 0.25f);
    rig.frontEnd->simulateFinger(PointerPhase::Press, 2, 0.10f, 0.90f);   // second finger
    rig.frontEnd->simulateFinger(PointerPhase::Drag, 2, 0.20f, 0.90f);
    rig.frontEnd->simulateFinger(PointerPhase::Drag, 1, 0.50f, 0.50f);
    // The second finger lifts while the first is still down. This must not end the first finger's
    // touch, whose own release comes next.
    rig.frontEnd->simulateFinger(PointerPhase::Release, 2, 0.20f, 0.90f);
    rig.frontEnd->simulateFinger(PointerPhase::Release, 1, 0.50f, 0.50f);
    rig.show(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, PointerPhase::Press);
    EXPECT_NEAR(seen[0].second.x, 160, 1.5f);
    EXPECT_NEAR(seen[0].second.y, 284, 1.5f);
    EXPECT_EQ(seen[1].first, PointerPhase::Drag);
    // The fraction (0.5, 0.5) is the window's middle, which is layout (0, 0).
    EXPECT_NEAR(seen[1].second.x, 0, 1.5f);
    EXPECT_NEAR(seen[1].second.y, 0, 1.5f);
    EXPECT_EQ(seen[2].first, PointerPhase::Release);
}

// The screenshot key's path: a key that went down is seen in that frame's update only, and
// a capture taken in the middle of the frame saves what the screen shows.
TEST_F(Renderer, KeyDownLastsOneFrameAndCaptureSavesThePicture) {
    RenderRig rig(640, 1136, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    std::vector<bool> downs;
    std::vector<bool> saved;
    const std::string png = rig.dataDir + "/shot.png";
    rig.startFixture(
        [&](Node& root) { square(root, "test/white", {0, 0}, {640, 1136}).color = {1, 0, 0, 1}; },
        [&](Services& s) {
            downs.push_back(s.keyboard.wentDown(Key::A));
            // Saves from inside update and only in the frame that sees the key, so saved gets one
            // entry per key press noticed.
            if (downs.back()) saved.push_back(s.capture.savePng(png));
        });
    rig.show(1);
    rig.frontEnd->simulateKey(Key::A);
    rig.show(3);
    ASSERT_EQ(downs.size(), 4u);
    // One frame before the key and three after it make four updates. The extra draw in show must
    // not run update, or there would be more entries.
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false, false}));
    ASSERT_EQ(saved, std::vector<bool>{true});
    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // The eight bytes with which a PNG file begins. They include a carriage return and line feeds,
    // so the file is read in binary mode.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
}  // namespace tangrelle::rendertest
