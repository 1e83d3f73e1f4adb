/*
 * Prints the built-in stage table and finds stages of a level made of the same pieces. dups
 * gathers its stages per level, from the table or from an input, reduces each to its family list
 * and compares the lists pairwise. Faulty input ends it before any comparison, since a missing
 * stage could hide a pair.
 */
#include <algorithm>
#include <iostream>
#include <map>

#include "Args.h"
#include "generator/DuplicateReport.h"
#include "platform/PrintableText.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "rules/StageTableCheck.h"

namespace tangrelle::stagetool {

namespace {

constexpr const char* DUMP_HELP =
    "usage: tangrelle-stages dump\n"
    "Prints the built-in stage table as \"LEVEL STAGE STRING\" lines (both 0-based), 750 lines.\n";

constexpr const char* DUPS_HELP =
    "usage: tangrelle-stages dups [--level L] [--from FIRST] [FILE|-]\n"
    "Reports stages of a level that use the same pieces regardless of orientation, one line\n"
    "\"L:i = L:j\" per pair (stage indexes from 0). Without FILE the built-in table is read;\n"
    "with FILE (or '-'), its \"LEVEL STAGE STRING\" lines. Without --level every level is\n"
    "reported. --from FIRST reports only pairs whose stages both have index >= FIRST. Only\n"
    "stages that are given are compared. A line that 'check' refuses (or one without LEVEL\n"
    "STAGE) is reported and nothing is compared (exit 1); input that cannot be read exits 2.\n";

}  // namespace

int runDump(Args& args) {
    if (args.flag("--help")) {
        std::cout << DUMP_HELP;
        return 0;
    }
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || !rest.empty()) {
        std::cerr << "dump: " << (args.ok() ? "unexpected argument " + rest[0] : args.error()) << "\n"
                  << DUMP_HELP;
        return 2;
    }
    for (const std::string& line : StageTableCheck::dumpBuiltIn()) std::cout << line << "\n";
    return 0;
}

int runDups(Args& args) {
    if (args.flag("--help")) {
        std::cout << DUPS_HELP;
        return 0;
    }
    // The fallback -1 lies outside the accepted bounds, so it can only mean that no level was
    // chosen; a typed -1 is an error.
    const int only = static_cast<int>(args.integer("--level", -1, 0, Const::CATEGORY_COUNT - 1));
    const int from = static_cast<int>(args.integer("--from", 0, 0, 1000));
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || rest.size() > 1) {
        std::cerr << "dups: " << (args.ok() ? "too many arguments" : args.error()) << "\n" << DUPS_HELP;
        return 2;
    }
    // Per level, the stages that were given, by stage index; positions not given take no
    // part in the comparison.
    std::vector<std::map<int, std::string>> levels(Const::CATEGORY_COUNT);
    // Unlike check and rate, no file name means the built-in table here, and standard input has to
    // be asked for with "-".
    if (rest.empty()) {
        for (int l = 0; l < Const::CATEGORY_COUNT; ++l)
            for (int s = 0; s < Const::retMondaiCount(l); ++s)
                levels[static_cast<std::size_t>(l)][s] = MondaiConst::retStageInfo(l, s);
    } else {
        CheckedInput input;
        std::string error;
        if (!readCheckedLines(rest[0], input, error)) {
            std::cerr << "dups: " << printableText(error) << "\n";
            return 2;
        }
        // A bare string passes the check but has no place in a level, so it becomes a fault of its
        // own.
        for (const CheckedLine& l : input.good)
            if (l.line.level < 0) input.faults.push_back({l.number, "no LEVEL STAGE given"});
        if (!input.faults.empty()) {
            // The faults just added stand behind those of the check, so the list is sorted again
            // to report in line order.
            std::stable_sort(input.faults.begin(), input.faults.end(),
                             [](const LineFault& a, const LineFault& b) { return a.line < b.line; });
            for (const LineFault& f : input.faults)
                std::cerr << "line " << f.line << ": " << printableText(f.error) << "\n";
            return 1;
        }
        // Lines without a level have ended the command by now, so the cast cannot wrap a negative
        // level into a huge index.
        for (const CheckedLine& l : input.good)
            levels[static_cast<std::size_t>(l.line.level)][l.line.stage] = l.line.info;
    }
    for (int l = 0; l < Const::CATEGORY_COUNT; ++l) {
        if (only >= 0 && l != only) continue;
        // The lists are made once per stage, not once per pair. The map hands the stages over by
        // ascending index, which puts the smaller index first in each printed pair.
        std::vector<std::pair<int, std::vector<int>>> stages;
        for (const auto& [index, info] : levels[static_cast<std::size_t>(l)])
            if (index >= from) stages.emplace_back(index, DuplicateReport::familyList(info));
        // Starting j after i reports each pair once and no stage with itself. If stages 2, 5 and 9
        // match, the lines are 2 = 5, 2 = 9 and 5 = 9; with --from 5 only the last is left.
        for (std::size_t i = 0; i < stages.size(); ++i)
            for (std::size_t j = i + 1; j < stages.size(); ++j)
                if (stages[i].second == stages[j].second)
                    std::cout << l << ":" << stages[i].first << " = " << l << ":" << stages[j].first << "\n";
    }
    // Pairs that were found do not change the exit code; a caller has to look at the output.
    return 0;
}

}  // namespace tangrelle::stagetool
