#include <algorithm>
#include <iostream>

#include "Args.h"
#include "platform/PrintableText.h"
#include "rules/StageTableCheck.h"

namespace tangrelle::stagetool {

namespace {

constexpr const char* HELP =
    "usage: tangrelle-stages check [FILE|-]\n"
    "Checks stage lines, \"LEVEL STAGE STRING\" (both 0-based) or bare stage strings, from FILE\n"
    "or standard input ('#' lines and blank lines are skipped). Every string must have the\n"
    "stage info form (width 4..8, 2..11 panel numbers 0..26, width x width grid entries each\n"
    "a piece index, 98 or 99); each piece must cover exactly its panel's shape moved somewhere;\n"
    "no two pieces may share an edge; the pieces must form one group through corner contacts;\n"
    "every 99 cell must share an edge with a piece; no string may repeat. With a level, the\n"
    "level's width, piece range and hole range apply, and no stage position may repeat.\n"
    "Lines longer than 1024 characters are refused unread.\n"
    "Prints one error per bad line and exits 1, or prints \"N valid stages\" and exits 0;\n"
    "input that cannot be read (a folder, a missing file) exits 2.\n";

static_assert(MAX_LINE_LENGTH == 1024, "the help text names the limit");

}  // namespace

int runCheck(Args& args) {
    if (args.flag("--help")) {
        std::cout << HELP;
        return 0;
    }
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || rest.size() > 1) {
        std::cerr << "check: " << (args.ok() ? "too many arguments" : args.error()) << "\n" << HELP;
        return 2;
    }
    std::vector<InputLine> lines;
    std::string error;
    if (!readLines(rest.empty() ? "-" : rest[0], lines, error)) {
        std::cerr << "check: " << error << "\n";
        return 2;
    }
    std::vector<std::pair<int, std::string>> numbered;
    std::vector<LineFault> faults;
    for (const InputLine& l : lines) {
        if (l.error.empty()) numbered.emplace_back(l.number, l.text);
        else faults.push_back({l.number, l.error});
    }
    for (LineFault& f : StageTableCheck::check(numbered)) faults.push_back(std::move(f));
    std::stable_sort(faults.begin(), faults.end(),
                     [](const LineFault& a, const LineFault& b) { return a.line < b.line; });
    for (const LineFault& f : faults) std::cerr << "line " << f.line << ": " << printableText(f.error) << "\n";
    if (!faults.empty()) {
        std::cout << faults.size() << " of " << lines.size() << " stages are bad\n";
        return 1;
    }
    std::cout << lines.size() << " valid stages\n";
    return 0;
}

}  // namespace tangrelle::stagetool
