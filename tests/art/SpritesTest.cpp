// Every sprite is a file the game's SVG rasterizer can draw, and every picture id the
// screens use (listed in assets/sprites/INDEX.md) has a file.
#include "platform/sdl/FrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSprites = fs::path(TANGRELLE_SOURCE_DIR) / "assets" / "sprites";

// A file that cannot be opened yields an empty string, not an error. The header check in the SVG
// test then fails for it, though checkNesting accepts empty text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> spriteIdsOnDisk() {
    std::vector<std::string> ids;
    for (const auto& e : fs::recursive_directory_iterator(kSprites)) {
        if (e.is_regular_file() && e.path().extension() == ".svg") {
            std::string rel = fs::relative(e.path(), kSprites).generic_string();
            // Cuts the four characters of ".svg" and keeps the folder, so digit/9.svg becomes the
            // id digit/9. generic_string gives forward slashes on every platform, as the index
            // writes them.
            ids.push_back(rel.substr(0, rel.size() - 4));
        }
    }
    // Directory iteration has no fixed order; sorting makes runs report in the same order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns an empty string when the markup is well nested, else what is wrong.
std::string checkNesting(const std::string& svg) {
    // A stack of the elements still open, innermost last.
    std::vector<std::string> open;
    size_t pos = 0;
    while ((pos = svg.find('<', pos)) != std::string::npos) {
        size_t end = svg.find('>', pos);
        if (end == std::string::npos) return "unterminated tag";
        std::string tag = svg.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (tag.empty()) return "empty tag";
        if (tag[0] == '?' || tag[0] == '!') continue;  // declaration or comment
        // An odd count means a value that is never closed, or one containing '>' that ended the
        // tag too early in the search above.
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) return "unbalanced quotes in <" + tag + ">";
        if (tag[0] == '/') {
            std::string name = tag.substr(1);
            // Only the innermost element may close: in "<g><path></g>" the path is still on top,
            // so </g> is reported.
            if (open.empty() || open.back() != name) return "unexpected </" + name + ">";
            open.pop_back();
            continue;
        }
        // A self-closing element has no end tag, so it must not go on the stack.
        if (tag.back() == '/') continue;
        // The name ends at the first blank; without one, find_first_of returns npos and substr
        // takes the whole tag.
        open.push_back(tag.substr(0, tag.find_first_of(" \t\n")));
    }
    return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

// The ids of INDEX.md's table with their {x} ranges expanded: {c} is a shape class 0..10,
// any other placeholder takes the "a..b" range written in its row.
std::vector<std::string> indexIds(std::string& error) {
    std::istringstream in(readText(kSprites / "INDEX.md"));
    std::vector<std::string> ids;
    const std::regex idRe("`([a-z0-9_/{}]+)`");
    const std::regex rangeRe("(\\d+)\\.\\.(\\d+)");
    std::string line;
    while (std::getline(in, line)) {
        // Only table rows whose first cell begins with a backquoted id count; headings, rulers and
        // prose are skipped.
        if (line.rfind("| `", 0) != 0) continue;
        size_t split = line.find(" | ", 2);
        // Limits the id search to the first cell, so backquoted words in later cells are not taken
        // for sprites. It has to be a named string, because the regex iterators below point into
        // it.
        std::string idCell = line.substr(0, split);
        std::smatch range;
        // The range is looked for in the whole row, and its first match serves all ids of that
        // row.
        const bool hasRange = std::regex_search(line, range, rangeRe);
        for (auto it = std::sregex_iterator(idCell.begin(), idCell.end(), idRe); it != std::sregex_iterator(); ++it) {
            std::string id = (*it)[1];
            size_t open = id.find('{');
            if (open == std::string::npos) {
                ids.push_back(id);
                continue;
            }
            const char placeholder = id[open + 1];
            int from = 0, to = 10;
            if (placeholder != 'c') {
                if (!hasRange) {
                    // Collected instead of stopping here, so one run names each id that lacks a
                    // range; the index test expects this text to be empty.
                    error += "no range for " + id + "; ";
                    continue;
                }
                from = std::stoi(range[1]);
                to = std::stoi(range[2]);
            }
            // Both ends are included: for example, digit/{n} in a row with 0..9 gives ten ids,
            // digit/0 to digit/9.
            for (int k = from; k <= to; ++k)
                ids.push_back(id.substr(0, open) + std::to_string(k) + id.substr(id.find('}') + 1));
        }
    }
    return ids;
}

TEST(Sprites, EveryFileIsPlainSvgTheRasterizerHandles) {
    const auto ids = spriteIdsOnDisk();
    // Without files the loop below would pass without having checked anything.
    ASSERT_FALSE(ids.empty());
    // The attributes must stand in exactly this order with single blanks; the four groups are
    // width, height and the viewBox's width and height.
    const std::regex header("<svg [^>]*width=\"([0-9.]+)\" height=\"([0-9.]+)\" "
                            "viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"");
    const std::vector<std::string> banned = {"<text", "<use", "<defs", "<style", "<mask", "<filter",
                                             "<clipPath", "<linearGradient", "<radialGradient",
                                             "<image", "mask=", "filter=", "clip-path=", "href="};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        const std::string svg = readText(kSprites / (id + ".svg"));
        EXPECT_EQ(checkNesting(svg), "");
        std::smatch m;
        // Fatal, because the comparisons below read the groups of this match.
        ASSERT_TRUE(std::regex_search(svg, m, header)) << "needs width, height and a viewBox from 0 0";
        // The groups are compared as text, so "64" and "64.0" count as different.
        EXPECT_EQ(m[1], m[3]) << "width must equal the viewBox width";
        EXPECT_EQ(m[2], m[4]) << "height must equal the viewBox height";
        // A plain substring search, so "href=" also catches "xlink:href=".
        for (const auto& b : banned) EXPECT_EQ(svg.find(b), std::string::npos) << "uses " << b;
    }
}

TEST(Sprites, EveryIndexedIdHasAFileAndEveryFileIsIndexed) {
    std::string error;
    const auto listed = indexIds(error);
    EXPECT_EQ(error, "");
    // Guards against a changed table layout that the parser would mostly skip, leaving little to
    // compare.
    ASSERT_GT(listed.size(), 100u);
    const auto disk = spriteIdsOnDisk();
    const std::set<std::string> onDisk(disk.begin(), disk.end());
    // A set, because an id may be listed in more than one row.
    const std::set<std::string> inIndex(listed.begin(), listed.end());
    for (const auto& id : inIndex) EXPECT_TRUE(onDisk.count(id)) << "missing sprite " << id;
    for (const auto& id : onDisk) EXPECT_TRUE(inIndex.count(id)) << "sprite not in INDEX.md: " << id;
    // spot checks of the expansion itself
    for (const char* id : {"panel/base/10", "panel/eye_open/0", "header/size/4", "digit/9",
                           "title/level_number/12", "decor/5", "result/logo/4"})
        EXPECT_TRUE(inIndex.count(id)) << id;
    // Shows that a range's own start is used: an expansion that began at 0 for every placeholder
    // would add this id.
    EXPECT_FALSE(inIndex.count("title/level_number/0"));
}

// Rasterized the way the game draws them: nothing may come out empty or fully opaque where
// a see-through picture is meant (cells are laid over each other).
TEST(Sprites, EveryFileRasterizesToVisiblePixels) {
    for (const auto& id : spriteIdsOnDisk()) {
        SCOPED_TRACE(id);
        auto img = tangrelle::sdl::rasterizeSvgFile((kSprites / (id + ".svg")).string(), 64, 64);
        ASSERT_TRUE(img.has_value());
        ASSERT_GT(img->width, 0);
        size_t visible = 0;
        // Steps through the fourth byte of each pixel, its alpha; values up to 16 are too faint to
        // count as visible.
        for (size_t k = 3; k < img->pixels.size(); k += 4) visible += img->pixels[k] > 16;
        // Size / 4 is the number of pixels, and / 100 takes one per cent. A 64 by 64 picture has
        // 16384 bytes, so the limit is 40 and at least 41 pixels must show.
        EXPECT_GT(visible, img->pixels.size() / 4 / 100) << "almost nothing is drawn";
    }
}

// The face parts sit on a body: outside the part itself they must stay transparent, or a
// cell would show a square patch around its eyes.
TEST(Sprites, FacePartsAreTransparentAtTheirCorners) {
    std::vector<std::string> parts = {"block/eye_open", "block/eye_close", "block/mouth", "cell/corner"};
    // Covers the eleven shape classes, 0 to 10, giving 33 ids besides the four above.
    for (int c = 0; c <= 10; ++c) {
        for (const char* kind : {"panel/eye_open/", "panel/mouth/", "panel/face/"})
            parts.push_back(kind + std::to_string(c));
    }
    for (const auto& id : parts) {
        SCOPED_TRACE(id);
        auto img = tangrelle::sdl::rasterizeSvgFile((kSprites / (id + ".svg")).string(), 50, 50);
        ASSERT_TRUE(img.has_value());
        // The last valid column and row: a width of 50 gives 49.
        const int w = img->width - 1, h = img->height - 1;
        // The low byte is compared as the pixel's alpha. The limit of 200 out of 255 leaves room
        // for soft edges that touch a corner.
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
            EXPECT_LT(img->at(x, y) & 0xFF, 200u) << "corner " << x << "," << y;
    }
}

// A missing file gives no picture, and a broken one none or a blank one: never a crash.
TEST(Sprites, BrokenOrMissingFileGivesNothing) {
    EXPECT_FALSE(tangrelle::sdl::rasterizeSvgFile("/nonexistent/none.svg", 32, 32).has_value());
    const tangrelle::support::TempDir dir("tangrelle-broken-svg");
    const std::string broken = dir.file("broken.svg");
    std::ofstream(broken) << "<svg this is not";
    const auto image = tangrelle::sdl::rasterizeSvgFile(broken, 32, 32);
    if (image) {
        size_t visible = 0;
        for (size_t k = 3; k < image->pixels.size(); k += 4) visible += image->pixels[k] > 0;
        EXPECT_EQ(visible, 0u);
    }
}

}  // namespace
