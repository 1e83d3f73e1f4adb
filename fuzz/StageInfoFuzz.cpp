// Stage info strings from anywhere (the stage author's tools read them from files and pipes):
// the parser, the table check of whole lists, the stage rules and the solver must take any
// text without a crash, and what they report must agree with each other.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/StageSolver.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"
#include "rules/StageTableCheck.h"

namespace {

using namespace tangrelle;

// Enough for every shipped stage's own solution to be found on small boards, small enough
// that one input takes milliseconds.
constexpr long long NODE_LIMIT = 20000;

// A broken expectation stops the run with the expression, so the saved input explains itself.
#define require(condition) \
    ((condition) ? (void)0 : (std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), std::abort()))

std::vector<std::pair<int, std::string>> splitLines(std::string_view text) {
    std::vector<std::pair<int, std::string>> lines;
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(++lineNo, std::string(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void solveAndCompare(const StageInfo& info, bool turning, bool hintFirst) {
    SolveOptions options;
    options.turning = turning;
    options.hintFirst = hintFirst;
    options.nodeLimit = NODE_LIMIT;
    options.keepSolutions = 2;
    const SolveResult result = StageSolver::solve(info, options);
    require(result.nodes <= NODE_LIMIT + 1);
    require(result.limitReached || result.nodes <= NODE_LIMIT);
    require(static_cast<long long>(result.grids.size()) <= result.solutions);
    const bool sound = StageRules::checkInvariants(info).empty();
    // A sound stage's own solution is one a player can reach, whatever the options.
    if (!result.limitReached && sound) require(result.solutions >= 1);
    // Without turning every board the solver finds is itself a sound solution of the stage.
    // (With piece 0 standing first the solver keeps its listed cells as they are, like the
    // game's free hint, so that holds only when those cells are sound.)
    for (const std::vector<int>& grid : result.grids) {
        require(grid.size() == info.grid.size());
        if (turning || (hintFirst && !sound)) continue;
        StageInfo found = info;
        found.grid = grid;
        require(StageRules::checkInvariants(found).empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The whole input as a stage list: one fault at most per line, on a line that exists.
    const std::vector<std::pair<int, std::string>> lines = splitLines(text);
    const std::vector<LineFault> faults = StageTableCheck::check(lines);
    require(faults.size() <= lines.size());
    for (const LineFault& fault : faults) {
        require(fault.line >= 1 && fault.line <= static_cast<int>(lines.size()));
        require(!fault.error.empty());
    }

    // The first line as a bare stage string.
    const std::string first = lines.empty() ? std::string() : lines.front().second;
    std::string error;
    const std::optional<StageInfo> info = parseStageInfo(first, error);
    if (!info) {
        require(!error.empty());
        return 0;
    }
    require(info->width >= 4 && info->width <= 8);
    require(info->grid.size() == static_cast<std::size_t>(info->width * info->width));
    require(info->pieceCount() >= 2 && info->pieceCount() <= 11);

    // What the parser accepts it writes back in a form it reads as the same stage.
    const std::optional<StageInfo> again = parseStageInfo(info->toString(), error);
    require(again && again->width == info->width && again->panels == info->panels &&
            again->grid == info->grid);

    (void)StageRules::checkInvariants(*info, 0);
    for (int level = 0; level < StageRules::LEVEL_COUNT; ++level) (void)StageRules::checkLevel(*info, level);

    const uint8_t options = size > 0 ? data[size - 1] : 0;
    solveAndCompare(*info, options & 1, options & 2);
    return 0;
}
