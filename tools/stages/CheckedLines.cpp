/*
 * Splits an input into decoded good lines and sorted faults, joining readLines with the table
 * check. The line numbers from the file travel through the check and tie each fault back to its
 * line.
 */
#include <algorithm>
#include <optional>

#include "Args.h"

namespace tangrelle::stagetool {

bool readCheckedLines(const std::string& path, CheckedInput& out, std::string& error) {
    std::vector<InputLine> lines;
    if (!readLines(path, lines, error)) return false;
    std::vector<std::pair<int, std::string>> numbered;
    numbered.reserve(lines.size());
    for (const InputLine& l : lines) numbered.emplace_back(l.number, l.text);
    // Reset only after the reading succeeded; on failure out is left as it was.
    out = CheckedInput{};
    out.lineCount = lines.size();
    out.faults = StageTableCheck::check(numbered);
    std::stable_sort(out.faults.begin(), out.faults.end(),
                     [](const LineFault& a, const LineFault& b) { return a.line < b.line; });
    std::size_t fault = 0;
    for (const InputLine& l : lines) {
        while (fault < out.faults.size() && out.faults[fault].line < l.number) ++fault;
        if (fault < out.faults.size() && out.faults[fault].line == l.number) continue;
        // The check took the line, so both decodings succeed.
        std::string unused;
        const std::optional<StageLine> line = StageTableCheck::parseLine(l.text, unused);
        const std::optional<StageInfo> info = line ? parseStageInfo(line->info, unused) : std::nullopt;
        if (line && info) out.good.push_back({l.number, l.text, *line, *info});
    }
    return true;
}

}  // namespace tangrelle::stagetool
