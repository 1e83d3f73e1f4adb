/*
 * Draws SVG files into pixel images and counts the pixels that can be seen: at least one for each
 * sprite found in the source tree, none for a file that is missing or malformed.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/FrontEnd.h"

namespace tangrelle {
namespace {

// Every picture the game ships must rasterize with SDL2_image's small SVG renderer and
// leave some visible pixels (an element it cannot draw would leave the image blank).
TEST(Sprites, EverySvgRasterizesToAVisibleImage) {
    const std::filesystem::path dir = std::string(TANGRELLE_SOURCE_DIR) + "/assets/sprites";
    std::vector<std::filesystem::path> files;
    // Iterating over a missing directory would throw; with this check the list stays empty and the
    // test is skipped instead.
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
    if (files.empty()) GTEST_SKIP() << "no SVG files under " << dir;

    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto image = sdl::rasterizeSvgFile(file.string(), 64, 64);
        // A failure ends the test at this file, because the lines below dereference the image; the
        // trace above names the file.
        ASSERT_TRUE(image.has_value()) << "does not rasterize";
        EXPECT_GT(image->width, 0);
        EXPECT_GT(image->height, 0);
        // Alpha is the low byte of a pixel, and it must exceed 16 of 255 to count, so a nearly
        // transparent smear does not pass for a picture.
        int visible = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) visible += (image->at(x, y) & 0xFFu) > 16;
        EXPECT_GT(visible, 0) << "rasterizes to a blank image";
    }
}

TEST(Sprites, BrokenOrMissingFileGivesNothing) {
    EXPECT_FALSE(sdl::rasterizeSvgFile("/nonexistent/none.svg", 32, 32).has_value());
    const std::string broken = (std::filesystem::temp_directory_path() / "tangrelle-broken.svg").string();
    { std::ofstream(broken) << "<svg this is not"; }
    const auto image = sdl::rasterizeSvgFile(broken, 32, 32);
    // Both outcomes are accepted for a malformed file: no image, or one whose pixels are all fully
    // transparent.
    if (image) {
        int visible = 0;
        // Pixels are four bytes with alpha last, so the alphas are at 3, 7, 11 and so on.
        for (size_t i = 3; i < image->pixels.size(); i += 4) visible += image->pixels[i] > 0;
        EXPECT_EQ(visible, 0);
    }
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace tangrelle
