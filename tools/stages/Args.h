#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
// '#' lines are skipped. False with `error` set when the input cannot be read (a folder
// included).
struct InputLine {
    int number = 0;     // 1-based line number
    std::string text;   // the whole line, trimmed
    std::string error;  // set when the line was refused unread (too long)
};
bool readLines(const std::string& path, std::vector<InputLine>& out, std::string& error);

// The longest line read: a level and a stage of four digits each and the longest stage info
// string, with room for aligning whitespace. Longer lines are refused before they are split.
constexpr std::size_t MAX_LINE_LENGTH = 1024;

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
