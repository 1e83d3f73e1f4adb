#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tangrelle {

// One line of a stage list: "LEVEL STAGE STRING" (0-based) or a bare stage string.
struct StageLine {
    int level = -1;   // -1 for a bare string
    int stage = -1;
    std::string info;
};

struct LineFault {
    int line;          // 1-based line number as given
    std::string error;
};

class StageTableCheck {
public:
    static std::optional<StageLine> parseLine(std::string_view line, std::string& error);

    // Checks every line: its form, every stage invariant, the level's width, piece and hole
    // ranges when a level is given, no stage position given twice, no string given twice.
    // `lines` pairs a line number with its text. Returns one fault per bad line.
    static std::vector<LineFault> check(const std::vector<std::pair<int, std::string>>& lines);

    // The built-in table as "LEVEL STAGE STRING" lines.
    static std::vector<std::string> dumpBuiltIn();
};

}  // namespace tangrelle
