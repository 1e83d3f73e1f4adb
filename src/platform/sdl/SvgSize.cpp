/*
 * Finds the opening svg tag with plain text searches, without an XML parser, and takes a size from
 * its attributes. Width and height decide the result as soon as either is present. The viewBox is
 * consulted when both are missing, so an unusable width such as "100%" gives nothing even beside a
 * valid viewBox.
 */
#include "platform/sdl/SvgSize.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tangrelle::sdl {

namespace {

// The value of attribute `name` in the tag text, if present.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    // Searching on after a mismatch gets past longer names: in stroke-width="2" width="24" the
    // first hit follows a hyphen and is skipped, the second follows a space and counts.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: preceded by white space, followed by = and a quote.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so it may contain the other
        // kind.
        const size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(i + 1, end - i - 1));
    }
    return std::nullopt;
}

// A length in pixels ("24", "24px", " 24.5 "); nothing for other units or no number.
std::optional<float> pixels(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) return std::nullopt;
    // Trailing white space alone is trimmed, so "24px " passes while "24 px" and "24em" are
    // refused.
    std::string rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    if (!rest.empty() && rest != "px") return std::nullopt;
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(v > 0)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<SvgSize> readSvgSize(std::string_view svg) {
    size_t open = svg.find("<svg");
    // Passes over longer element names that merely begin with the same letters.
    while (open != std::string_view::npos && open + 4 < svg.size() &&
           !std::isspace(static_cast<unsigned char>(svg[open + 4])))
        open = svg.find("<svg", open + 1);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);

    const std::optional<std::string> w = attribute(tag, "width"), h = attribute(tag, "height");
    if (w && h) {
        const std::optional<float> pw = pixels(*w), ph = pixels(*h);
        if (pw && ph) return SvgSize{*pw, *ph};
        return std::nullopt;
    }
    if (w || h) return std::nullopt;   // one side only: leave it to the rasterizer
    const std::optional<std::string> box = attribute(tag, "viewBox");
    if (!box) return std::nullopt;
    float v[4];
    const char* p = box->c_str();
    // Numbers may be separated by commas, white space or both: "0,0 24 32" gives a size of 24 by
    // 32, the first two being the origin. With fewer than four numbers strtof makes no progress at
    // the end of the string, and the result is nothing.
    for (float& x : v) {
        while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return SvgSize{v[2], v[3]};
}

}  // namespace tangrelle::sdl
