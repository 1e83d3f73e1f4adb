/*
 * Lets render tests build a node tree, run it through the front end and check the resulting
 * pixels. A test hands its build and update callbacks to the rig, which registers them as a scene
 * and starts it. Showing the scene then yields an image that is sampled by layout point, and the
 * colour helpers compare those samples.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Director.h"
#include "platform/SeededRandom.h"
#include "platform/sdl/FrontEnd.h"
#include "support/ServiceDoubles.h"

#include "support/FrontEndRig.h"

namespace tangrelle::rendertest {


// The temporary stream closes at the end of its statement, so the text is on disk before the
// caller loads it.
inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A screen whose nodes the test builds.
class FixtureScreen : public Screen {
public:
    FixtureScreen(Services& services, const Viewport& viewport, std::function<void(Node&)> build,
                  std::function<void(Services&)> update)
        : Screen(services, viewport), build_(std::move(build)), update_(std::move(update)) {}
    void open() override { build_(root()); }
    void update(float) override {
        if (update_) update_(services());
    }

private:
    std::function<void(Node&)> build_;
    std::function<void(Services&)> update_;
};

// The real front end on the dummy video driver with test doubles for the rest.
struct RenderRig : support::FrontEndRig {
    explicit RenderRig(int width = 640, int height = 1136, const std::string& assets = {},
                       bool japanese = false)
        : FrontEndRig(width, height, assets, 7, japanese) {}

    void startFixture(std::function<void(Node&)> build, std::function<void(Services&)> update = {}) {
        // The callbacks are captured by copy because the factory outlives this call.
        director.registerScene("Fixture", [build, update](Services& s, const Viewport& v) {
            return std::make_unique<FixtureScreen>(s, v, build, update);
        });
        director.start("Fixture");
    }

    // Runs frames of 1/60 s and returns what the window shows.
    sdl::RgbaImage show(int frames = 2) {
        // Only these frames advance the screen's update; the extra draw before the read-back does
        // not, so tests can count updates.
        for (int i = 0; i < frames; ++i) frontEnd->frame(1.0f / 60.0f);
        frontEnd->drawOnly();
        return frontEnd->readPixels();
    }

    // The window pixel (y down) of a layout point.
    std::pair<int, int> pixelOf(Vec2 layout) const {
        const Vec2 p = director.viewport().toPixel(layout);
        // Viewport pixels count y upwards, image rows downwards. In a 320 x 568 window, layout
        // (100, 300) maps to (210, 434) and flips to row 134.
        return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(director.viewport().pixelHeight - p.y))};
    }
    uint32_t at(const sdl::RgbaImage& image, Vec2 layout) const {
        const auto [x, y] = pixelOf(layout);
        return image.at(x, y);
    }
};

inline int channelOf(uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFFu); }

// Largest difference of the red, green and blue channels.
inline int colourDistance(uint32_t a, uint32_t b) {
    // Alpha is ignored, and differences are not summed: 0x00FF00FF against 0x808000FF gives 128.
    int d = 0;
    for (int shift : {24, 16, 8}) d = std::max(d, std::abs(channelOf(a, shift) - channelOf(b, shift)));
    return d;
}

inline std::string hex(uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", rgba);
    return text;
}

}  // namespace tangrelle::rendertest
