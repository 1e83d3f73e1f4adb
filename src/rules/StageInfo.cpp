/*
 * Decodes stage texts into a StageInfo and writes them back. parseStageInfo splits on ':' and then
 * ',', and checks width, pieces and grid in that order, because the grid's length depends on the
 * width and its values on the number of pieces. It stops at the first fault, setting error and
 * returning nothing; on success error is left as it was. Only the form is checked here, not
 * whether the pieces match their panels' shapes.
 */
#include "rules/StageInfo.h"

#include <vector>

namespace tangrelle {

namespace {

// Yields one part more than there are separators, so "" gives a single empty part and "1,,2" an
// empty middle one, both of which parseNumber refuses. The parts are views into s and must not
// outlive its characters.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// A decimal number of at most four digits; anything else is refused.
bool parseNumber(std::string_view s, int& value) {
    // Four digits keep the value at 9999 or less, so the arithmetic below cannot overflow. Leading
    // zeros pass, signs and spaces do not, and value is written only on success.
    if (s.empty() || s.size() > static_cast<std::size_t>(StageInfo::NUMBER_DIGITS)) return false;
    int v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    value = v;
    return true;
}

std::string quoted(std::string_view s) {
    std::string q = "\"";
    // Cuts at 12 characters so that a long bad field cannot swamp the message.
    q.append(s.substr(0, 12));
    if (s.size() > 12) q += "...";
    return q + "\"";
}

}  // namespace

int StageInfo::holeCount() const {
    int n = 0;
    for (int v : grid)
        if (v == HOLE) ++n;
    return n;
}

// Numbers are written without leading zeros, so a text holding "04" comes back as "4".
std::string StageInfo::toString() const {
    std::string s = std::to_string(width) + ":";
    for (std::size_t i = 0; i < panels.size(); ++i) s += (i ? "," : "") + std::to_string(panels[i]);
    s += ":";
    for (std::size_t i = 0; i < grid.size(); ++i) s += (i ? "," : "") + std::to_string(grid[i]);
    return s;
}

std::optional<StageInfo> parseStageInfo(std::string_view text, std::string& error) {
    if (text.size() > static_cast<std::size_t>(StageInfo::MAX_TEXT_LENGTH)) {
        error = std::to_string(text.size()) + " characters, longer than any stage info string (at most " +
                std::to_string(StageInfo::MAX_TEXT_LENGTH) + ")";
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = split(text, ':');
    if (fields.size() != 3) {
        error = "expected 3 fields separated by ':', found " + std::to_string(fields.size());
        return std::nullopt;
    }
    StageInfo info;
    if (!parseNumber(fields[0], info.width)) {
        error = "field 1 (width): " + quoted(fields[0]) + " is not a decimal number";
        return std::nullopt;
    }
    if (info.width < StageInfo::MIN_WIDTH || info.width > StageInfo::MAX_WIDTH) {
        error = "field 1 (width): " + std::to_string(info.width) + " is outside " +
                std::to_string(StageInfo::MIN_WIDTH) + ".." + std::to_string(StageInfo::MAX_WIDTH);
        return std::nullopt;
    }

    const std::vector<std::string_view> pieces = split(fields[1], ',');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        int p = 0;
        if (!parseNumber(pieces[i], p)) {
            error = "field 2 (pieces): item " + std::to_string(i + 1) + " " + quoted(pieces[i]) +
                    " is not a decimal number";
            return std::nullopt;
        }
        // No lower bound is needed, since parseNumber cannot yield a negative.
        if (p > 26) {
            error = "field 2 (pieces): item " + std::to_string(i + 1) + " is " + std::to_string(p) +
                    ", not a panel number 0..26";
            return std::nullopt;
        }
        info.panels.push_back(p);
    }
    if (info.pieceCount() < StageInfo::MIN_PIECES || info.pieceCount() > StageInfo::MAX_PIECES) {
        error = "field 2 (pieces): " + std::to_string(info.panels.size()) + " pieces, expected " +
                std::to_string(StageInfo::MIN_PIECES) + ".." + std::to_string(StageInfo::MAX_PIECES);
        return std::nullopt;
    }

    const std::vector<std::string_view> cells = split(fields[2], ',');
    // The width is at most 8 by now, so the product is at most 64.
    const std::size_t expected = static_cast<std::size_t>(info.width * info.width);
    if (cells.size() != expected) {
        error = "field 3 (grid): " + std::to_string(cells.size()) + " entries, expected " +
                std::to_string(expected) + " for width " + std::to_string(info.width);
        return std::nullopt;
    }
    // Marks each piece index met in the grid; the loop after the grid reports the first one left
    // unmarked.
    std::vector<bool> seen(info.panels.size(), false);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int v = 0;
        if (!parseNumber(cells[i], v)) {
            // Grid entries are reported by cell index from 0, whereas the piece messages above
            // count items from 1.
            error = "field 3 (grid): entry " + std::to_string(i) + " " + quoted(cells[i]) +
                    " is not a decimal number";
            return std::nullopt;
        }
        if (v != StageInfo::EMPTY && v != StageInfo::HOLE) {
            // With at most 11 pieces, a piece index cannot collide with 98 or 99.
            if (v >= static_cast<int>(info.panels.size())) {
                error = "field 3 (grid): entry " + std::to_string(i) + " is " + std::to_string(v) +
                        ", neither " + std::to_string(StageInfo::HOLE) + ", " +
                        std::to_string(StageInfo::EMPTY) + " nor a piece index below " +
                        std::to_string(info.panels.size());
                return std::nullopt;
            }
            seen[static_cast<std::size_t>(v)] = true;
        }
        info.grid.push_back(v);
    }
    for (std::size_t p = 0; p < seen.size(); ++p) {
        if (!seen[p]) {
            error = "field 3 (grid): piece " + std::to_string(p) + " (panel " +
                    std::to_string(info.panels[p]) + ") covers no cell";
            return std::nullopt;
        }
    }
    return info;
}

}  // namespace tangrelle
