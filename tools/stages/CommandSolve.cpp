/*
 * Counts the finished boards of stages, for one string with solve or for a whole input with rate.
 * Both commands refuse stages that break the table's rules before any search starts, fill a
 * SolveOptions and print the SolveResult. In solve the play options come from flags, while in rate
 * the level on each line decides them.
 */
#include <iostream>
#include <limits>

#include "Args.h"
#include "generator/PlayReplay.h"
#include "generator/StageSolver.h"
#include "platform/PrintableText.h"
#include "rules/Const.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"
#include "rules/StageTableCheck.h"

namespace tangrelle::stagetool {

namespace {

// A valid stage can take billions of nodes; without --limit a search stops after this many
// (about ten seconds), well above the largest stage of the built-in table.
constexpr long long DEFAULT_NODE_LIMIT = 200'000'000;

constexpr const char* SOLVE_HELP =
    "usage: tangrelle-stages solve STRING [--turning] [--hint-first] [--limit N] [--show K] [--play]\n"
    "Counts the finished boards a player can reach on the stage under the play rules: every\n"
    "tray panel placed (in its listed orientation, or with --turning any orientation of its\n"
    "piece), no two panels sharing an edge, the first panel anywhere free and each later one\n"
    "covering a corner cell of those placed, and at the end no free cell left unblocked.\n"
    "What is counted is distinct final boards (the covered cells of each piece), not placement\n"
    "orders; pieces with the same panel (with --turning: the same piece) are interchangeable.\n"
    "  --turning     panels may be placed in any orientation of their piece\n"
    "  --hint-first  piece 0 already stands at its listed cells (levels that open with a hint)\n"
    "  --limit N     stop after N search nodes (default 200000000, 0 for no limit); a search\n"
    "                that the limit ends prints LIMITED and its count is a lower bound\n"
    "  --show K      print up to K solutions as stage strings\n"
    "  --play        count by replaying every placement order with the game's rules (slow)\n";

constexpr const char* RATE_HELP =
    "usage: tangrelle-stages rate [FILE|-] [--limit N]\n"
    "For each line (\"LEVEL STAGE STRING\" or a bare string) prints\n"
    "\"SOLUTIONS NODES LIMITED LINE\": the count of finished boards and the search nodes, with\n"
    "the line's level deciding turning and whether piece 0 opens as a hint (bare strings:\n"
    "neither). LIMITED is 1 when the node limit ended the search (then SOLUTIONS is a lower\n"
    "bound). --limit N: search nodes per line (default 200000000, 0 for no limit).\n"
    "Lines that 'check' refuses are reported and not rated (exit 1); input that cannot be\n"
    "read (a read error, a line longer than 1024 characters) exits 2.\n";

// The help texts spell the default out as digits, so changing the constant has to stop the build
// until they are changed too.
static_assert(DEFAULT_NODE_LIMIT == 200000000, "the help texts name the default");

}  // namespace

int runSolve(Args& args) {
    if (args.flag("--help")) {
        std::cout << SOLVE_HELP;
        return 0;
    }
    SolveOptions o;
    o.turning = args.flag("--turning");
    o.hintFirst = args.flag("--hint-first");
    const bool play = args.flag("--play");
    // Zero is allowed because it stands for no limit; a negative number is refused by the bounds.
    o.nodeLimit = args.integer("--limit", DEFAULT_NODE_LIMIT, 0, std::numeric_limits<long long>::max());
    o.keepSolutions = static_cast<int>(args.integer("--show", 0, 0, 100000));
    // Read last, once every option has claimed its words; otherwise the number after --limit would
    // count as a second string.
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || rest.size() != 1) {
        std::cerr << "solve: " << (args.ok() ? "expected one stage string" : args.error()) << "\n"
                  << SOLVE_HELP;
        return 2;
    }
    // The string passes every check of `check` first: a search on a stage that breaks the
    // rules would count nothing and look like an answer.
    std::string error;
    std::optional<StageInfo> info = parseStageInfo(rest[0], error);
    if (info) {
        const std::vector<LineFault> faults = StageTableCheck::check({{1, rest[0]}});
        if (!faults.empty()) {
            error = faults.front().error;
            info.reset();
        }
    }
    if (!info) {
        std::cerr << "solve: " << printableText(error) << "\n";
        return 2;
    }
    // Both ways of counting take the same options and give the same kind of result, so the
    // printing below serves either, and one can be compared with the other.
    const SolveResult r = play ? PlayReplay::countByPlay(*info, o) : StageSolver::solve(*info, o);
    for (const std::vector<int>& g : r.grids) {
        // A solution differs from the stage in its grid alone; the copy keeps the other fields, so
        // the output is again a full stage string.
        StageInfo s = *info;
        s.grid = g;
        std::cout << "solution " << s.toString() << "\n";
    }
    std::cout << "solutions " << r.solutions;
    if (r.limitReached)
        std::cout << " LIMITED (the node limit of " << o.nodeLimit
                  << " ended the search: a lower bound; --limit N raises it)";
    std::cout << "\n";
    std::cout << "nodes " << r.nodes << "\n";
    // A count of zero or a search cut short by the limit is still an answer and exits 0.
    return 0;
}

int runRate(Args& args) {
    if (args.flag("--help")) {
        std::cout << RATE_HELP;
        return 0;
    }
    const long long limit = args.integer("--limit", DEFAULT_NODE_LIMIT, 0, std::numeric_limits<long long>::max());
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || rest.size() > 1) {
        std::cerr << "rate: " << (args.ok() ? "too many arguments" : args.error()) << "\n" << RATE_HELP;
        return 2;
    }
    CheckedInput input;
    std::string error;
    if (!readCheckedLines(rest.empty() ? "-" : rest[0], input, error)) {
        std::cerr << "rate: " << printableText(error) << "\n";
        return 2;
    }
    // Bad lines do not stop the command: they are reported first, the good ones are rated all the
    // same, and the exit code is 1 at the end.
    for (const LineFault& f : input.faults) std::cerr << "line " << f.line << ": " << printableText(f.error) << "\n";
    for (const CheckedLine& l : input.good) {
        SolveOptions o;
        o.nodeLimit = limit;
        // A bare string has a negative level and keeps the default options. They are built anew
        // for each line, so a level's turning or hint cannot carry over to the next line.
        if (l.line.level >= 0) {
            o.turning = Const::isRotateLevel(l.line.level);
            o.hintFirst = StageRules::opensWithHint(l.line.level);
        }
        const SolveResult r = StageSolver::solve(l.info, o);
        // The line comes last because it contains blanks itself; the three numbers before it can
        // be split off by position.
        std::cout << r.solutions << " " << r.nodes << " " << (r.limitReached ? 1 : 0) << " " << l.text
                  << "\n";
    }
    return input.faults.empty() ? 0 : 1;
}

}  // namespace tangrelle::stagetool
