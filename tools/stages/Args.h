#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/StageInfo.h"
#include "rules/StageTableCheck.h"

namespace tangrelle::stagetool {

// Minimal option reader: "--name value" pairs, "--flag" switches and positional words.
class Args {
public:
    Args(int argc, char** argv, int first);
    bool flag(const std::string& name);
    // The value after --name; nullopt when absent. Sets error() when the value is missing.
    std::optional<std::string> value(const std::string& name);
    // Integer option with bounds; on a bad value sets error() and returns the fallback.
    long long integer(const std::string& name, long long fallback, long long min, long long max);
    // "MIN-MAX" or a single "N".
    bool range(const std::string& name, int& lo, int& hi);
    std::vector<std::string> positional();  // what is left; unknown "--x" becomes an error
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    std::vector<std::string> words_;
    std::vector<bool> used_;
    std::string error_;
};

// Reads "LEVEL STAGE STRING" or bare-string lines from a file or "-" (stdin). Blank lines and
// '#' lines are skipped. False with `error` set when the input cannot be read: a folder, a
// read error, or a line longer than MAX_LINE_LENGTH (the reading stops at the first
// character beyond it, so endless input ends at once).
struct InputLine {
    int number = 0;     // 1-based line number
    std::string text;   // the whole line, trimmed
};
bool readLines(const std::string& path, std::vector<InputLine>& out, std::string& error);

// The longest line read: a level and a stage of four digits each and the longest stage info
// string, with room for aligning whitespace.
constexpr std::size_t MAX_LINE_LENGTH = 1024;

// The lines of an input that pass every check of `check` (StageTableCheck), decoded, and
// one fault per line that does not, in line order. False with `error` when the input
// cannot be read.
struct CheckedLine {
    int number = 0;
    std::string text;
    StageLine line;
    StageInfo info;
};
struct CheckedInput {
    std::size_t lineCount = 0;  // stage lines read (comments and blank lines not counted)
    std::vector<CheckedLine> good;
    std::vector<LineFault> faults;
};
bool readCheckedLines(const std::string& path, CheckedInput& out, std::string& error);

// An argument or file name as it goes into a message: control bytes escaped, cut after 40
// characters (with "..."); quotedValue adds double quotes.
std::string shortValue(const std::string& text);
std::string quotedValue(const std::string& text);

int runGenerate(Args& args);
int runCheck(Args& args);
int runSolve(Args& args);
int runRate(Args& args);
int runDump(Args& args);
int runDups(Args& args);

}  // namespace tangrelle::stagetool
