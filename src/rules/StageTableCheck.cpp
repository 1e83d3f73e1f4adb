/*
 * Checks a list of puzzle stages and reports what is wrong with it, and can print the built-in
 * table in the same line form. Each line is split into fields, its string is parsed into a stage,
 * and the stage is put to the rules; last come the two searches for duplicates. The first failure
 * ends the work on a line, so a line yields at most one fault, and the lines after it are still
 * checked. Nothing is kept between calls.
 */
#include "rules/StageTableCheck.h"

#include <map>
#include <set>

#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"

namespace tangrelle {

namespace {

// Carriage return counts as a blank, so a line end of "\r\n" leaves nothing stuck to the last
// field. The views point into `s`, whose text must outlive them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        if (i >= s.size()) break;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Digits only, so a sign is refused and the result is never negative. The limit of four characters
// keeps it at 9999 or less, so `v` cannot overflow. `out` is written only on success.
bool number(std::string_view s, int& out) {
    if (s.empty() || s.size() > 4) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<StageLine> StageTableCheck::parseLine(std::string_view line, std::string& error) {
    const std::vector<std::string_view> w = words(line);
    StageLine out;
    if (w.size() == 1) {
        out.info = std::string(w[0]);
        return out;
    }
    // A blank line has 0 fields and is refused here as well.
    if (w.size() != 3) {
        error = "expected \"LEVEL STAGE STRING\" or a bare stage string, found " +
                std::to_string(w.size()) + " fields";
        return std::nullopt;
    }
    if (!number(w[0], out.level)) {
        error = "LEVEL \"" + std::string(w[0].substr(0, 8)) + "\" is not a decimal number";
        return std::nullopt;
    }
    // Only the upper bound needs a test, as number() gives no negatives. It must come before
    // retMondaiCount is asked about this level.
    if (out.level >= Const::CATEGORY_COUNT) {
        error = "LEVEL " + std::to_string(out.level) + " is outside 0..11";
        return std::nullopt;
    }
    if (!number(w[1], out.stage)) {
        error = "STAGE \"" + std::string(w[1].substr(0, 8)) + "\" is not a decimal number";
        return std::nullopt;
    }
    if (out.stage >= Const::retMondaiCount(out.level)) {
        error = "STAGE " + std::to_string(out.stage) + " is outside 0.." +
                std::to_string(Const::retMondaiCount(out.level) - 1) + " of level " +
                std::to_string(out.level);
        return std::nullopt;
    }
    out.info = std::string(w[2]);
    return out;
}

std::vector<LineFault> StageTableCheck::check(const std::vector<std::pair<int, std::string>>& lines) {
    std::vector<LineFault> faults;
    std::map<std::string, int> firstLineOf;
    std::map<std::pair<int, int>, int> positionLine;
    for (const auto& [lineNo, text] : lines) {
        std::string error;
        const std::optional<StageLine> line = parseLine(text, error);
        if (!line) {
            faults.push_back({lineNo, error});
            continue;
        }
        const std::optional<StageInfo> info = parseStageInfo(line->info, error);
        if (!info) {
            faults.push_back({lineNo, error});
            continue;
        }
        // A bare string has no position to look up, so it gets -1 and skips the level and position
        // checks below.
        const int turned = line->level >= 0 ? StageRules::turnedPieceOf(line->level, line->stage) : -1;
        error = StageRules::checkInvariants(*info, turned);
        if (error.empty() && line->level >= 0) error = StageRules::checkLevel(*info, line->level);
        if (error.empty() && line->level >= 0) {
            auto [it, fresh] = positionLine.emplace(std::make_pair(line->level, line->stage), lineNo);
            if (!fresh)
                error = "level " + std::to_string(line->level) + " stage " +
                        std::to_string(line->stage) + " is already given on line " +
                        std::to_string(it->second);
        }
        if (error.empty()) {
            // Bare strings and positioned ones share this map, so one can duplicate the other. The
            // comparison is of the exact text.
            auto [it, fresh] = firstLineOf.emplace(line->info, lineNo);
            if (!fresh) error = "the same string as line " + std::to_string(it->second);
        }
        if (!error.empty()) faults.push_back({lineNo, error});
    }
    return faults;
}

std::vector<std::string> StageTableCheck::dumpBuiltIn() {
    std::vector<std::string> out;
    for (int level = 0; level < Const::CATEGORY_COUNT; ++level)
        for (int s = 0; s < Const::retMondaiCount(level); ++s)
            out.push_back(std::to_string(level) + " " + std::to_string(s) + " " +
                          MondaiConst::retStageInfo(level, s));
    return out;
}

}  // namespace tangrelle
