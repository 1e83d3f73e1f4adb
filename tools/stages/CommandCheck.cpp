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
    "Prints one error per bad line and exits 1, or prints \"N valid stages\" and exits 0;\n"
    "input that cannot be read (a folder, a missing file, a read error, a line longer than\n"
    "1024 characters, where the reading stops) exits 2.\n";

static_assert(MAX_LINE_LENGTH == 1024, "the help text names the limit");

}  // namespace

int runCheck(Args& args) {
    // Tested before the other words are looked at, so help is shown even beside a wrong argument.
    if (args.flag("--help")) {
        std::cout << HELP;
        return 0;
    }
    const std::vector<std::string> rest = args.positional();
    if (!args.ok() || rest.size() > 1) {
        std::cerr << "check: " << (args.ok() ? "too many arguments" : args.error()) << "\n" << HELP;
        return 2;
    }
    CheckedInput input;
    std::string error;
    // Without a file name the command reads standard input.
    if (!readCheckedLines(rest.empty() ? "-" : rest[0], input, error)) {
        std::cerr << "check: " << printableText(error) << "\n";
        return 2;
    }
    // Faults go to the error stream and the closing count to standard output, so a script can read
    // the count alone.
    for (const LineFault& f : input.faults) std::cerr << "line " << f.line << ": " << printableText(f.error) << "\n";
    if (!input.faults.empty()) {
        std::cout << input.faults.size() << " of " << input.lineCount << " stages are bad\n";
        return 1;
    }
    // No faults means every line read was good, so lineCount is the number of valid stages; an
    // input of nothing but comments prints 0 and still succeeds.
    std::cout << input.lineCount << " valid stages\n";
    return 0;
}

}  // namespace tangrelle::stagetool
