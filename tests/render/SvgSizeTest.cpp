/*
 * Pins down how a picture's size is read from the SVG text alone, without drawing it. A table of
 * small tags fixes which spellings give a size and which give nothing, then every sprite found in
 * the source tree is read this way and also rasterized, and the two sizes must match.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/SvgSize.h"

namespace tangrelle {
namespace {

// Width and height come first, and viewBox counts only when both are absent: its last two numbers
// are the size, so "-5 -5 50.5 20" gives 50.5 by 20. One side alone, or a percentage, gives
// nothing even with a viewBox beside it.
TEST(SvgSize, ReadsTheRootElementsSize) {
    struct Case {
        const char* svg;
        float width, height;   // 0: nothing is read
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 10 6">)", 100, 60},
        {R"(<?xml version="1.0"?><svg width='640px' height = "1136px">)", 640, 1136},
        {R"(<svg viewBox="0, 0, 120 80">)", 120, 80},
        {R"(<svg viewBox="-5 -5 50.5 20">)", 50.5f, 20},
        {"<svg\n  width=\"24.5\"\n  height=\"12\">", 24.5f, 12},
        {R"(<svg stroke-width="3" width="8" height="9">)", 8, 9},       // not fooled by stroke-width
        {R"(<svgx width="8" height="9"><svg width="3" height="4">)", 3, 4},
        {R"(<svg width="10cm" height="5cm">)", 0, 0},                   // other units
        {R"(<svg width="100%" height="100%" viewBox="0 0 4 4">)", 0, 0},
        {R"(<svg width="100" viewBox="0 0 4 4">)", 0, 0},               // one side only
        {R"(<svg width="0" height="10">)", 0, 0},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", 0, 0},
        {R"(<svg viewBox="0 0 4">)", 0, 0},
        {"no picture here", 0, 0},
        {R"(<svg width="10" height="10")", 0, 0},                        // tag never closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        const std::optional<sdl::SvgSize> size = sdl::readSvgSize(c.svg);
        // A zero width marks a row that must be refused; the loop then moves on, as there is no
        // size to compare.
        if (c.width == 0) {
            EXPECT_FALSE(size.has_value());
            continue;
        }
        ASSERT_TRUE(size.has_value());
        EXPECT_FLOAT_EQ(size->width, c.width);
        EXPECT_FLOAT_EQ(size->height, c.height);
    }
}

// The size read from each shipped sprite is the size the rasterizer gives it unscaled.
TEST(SvgSize, AgreesWithTheRasterizerOnEverySprite) {
    const std::filesystem::path dir = std::string(TANGRELLE_SOURCE_DIR) + "/assets/sprites";
    std::vector<std::filesystem::path> files;
    // Without this check a missing directory would throw instead of leading to the skip below.
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
    if (files.empty()) GTEST_SKIP() << "no SVG files under " << dir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // Binary mode hands the reader the file's bytes with no line-end translation.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<sdl::SvgSize> size = sdl::readSvgSize(text.str());
        ASSERT_TRUE(size.has_value());
        // Zero by zero asks for the picture's own size, without scaling.
        const auto natural = sdl::rasterizeSvgFile(file.string(), 0, 0);
        ASSERT_TRUE(natural.has_value());
        // An image has whole pixels, so a fractional side is rounded up: 24.5 must match 25.
        EXPECT_EQ(static_cast<int>(std::ceil(size->width)), natural->width);
        EXPECT_EQ(static_cast<int>(std::ceil(size->height)), natural->height);
    }
}

}  // namespace
}  // namespace tangrelle
