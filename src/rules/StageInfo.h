#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tangrelle {

// A decoded stage info string "W:p0,p1,...:g0,g1,...".
struct StageInfo {
    static constexpr int EMPTY = 99;  // board cell left uncovered in the solution
    static constexpr int HOLE = 98;   // not part of the board
    static constexpr int MIN_WIDTH = 4;    // board widths a stage may have
    static constexpr int MAX_WIDTH = 8;
    static constexpr int MIN_PIECES = 2;   // pieces a stage may have
    static constexpr int MAX_PIECES = 11;
    static constexpr int NUMBER_DIGITS = 4;  // longest number accepted in any field
    // The longest text that can decode: every number with NUMBER_DIGITS digits.
    static constexpr int MAX_TEXT_LENGTH = NUMBER_DIGITS + 1 + (NUMBER_DIGITS + 1) * MAX_PIECES - 1 + 1 +
                                           (NUMBER_DIGITS + 1) * MAX_WIDTH * MAX_WIDTH - 1;

    int width = 0;
    std::vector<int> panels;  // panel number per piece index
    std::vector<int> grid;    // width * width entries: piece index, 99 or 98

    int holeCount() const;
    int pieceCount() const { return static_cast<int>(panels.size()); }
    std::string toString() const;
};

// Decodes and checks the form of a stage info string: at most MAX_TEXT_LENGTH characters
// (refused before anything is split), three ':' fields, width 4..8,
// 2..11 panel numbers 0..26, exactly width * width grid entries each a piece index, 98 or
// 99, and every piece index present. On failure returns nothing and sets `error` to a
// message naming the field.
std::optional<StageInfo> parseStageInfo(std::string_view text, std::string& error);

}  // namespace tangrelle
