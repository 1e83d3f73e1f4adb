/*
 * Claims command-line words for the stage tool's commands and reads stage input as numbered lines.
 * Each option lookup marks the words it takes in used_, so whatever stays unmarked is either a
 * positional word or an unknown option; a command therefore has to ask for its options before it
 * calls positional(). After a fault the lookups carry on with fallbacks and error_ keeps the first
 * message, so one test of ok() at the end is enough. readLines shares none of this state.
 */
#include "Args.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/PrintableText.h"
#include "rules/StageInfo.h"

namespace tangrelle::stagetool {

std::string shortValue(const std::string& text) {
    constexpr std::size_t SHOWN = 40;
    // The cut comes before the escaping, so it cannot split an escape sequence, and the result can
    // be longer than 40 characters.
    return printableText(text.substr(0, SHOWN)) + (text.size() > SHOWN ? "..." : "");
}

std::string quotedValue(const std::string& text) { return "\"" + shortValue(text) + "\""; }

Args::Args(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) words_.emplace_back(argv[i]);
    used_.assign(words_.size(), false);
}

bool Args::flag(const std::string& name) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (!used_[i] && words_[i] == name) {
            // One call claims one occurrence; a second copy of the same switch stays unmarked and
            // positional() reports it as unknown.
            used_[i] = true;
            return true;
        }
    }
    return false;
}

std::optional<std::string> Args::value(const std::string& name) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (used_[i] || words_[i] != name) continue;
        used_[i] = true;
        if (i + 1 >= words_.size()) {
            if (error_.empty()) error_ = name + " needs a value";
            return std::nullopt;
        }
        // The next word is taken as it stands, even with a leading dash, so "--level -1" reaches
        // the bounds check as a number.
        used_[i + 1] = true;
        return words_[i + 1];
    }
    return std::nullopt;
}

long long Args::integer(const std::string& name, long long fallback, long long min, long long max) {
    const std::optional<std::string> v = value(name);
    if (!v) return fallback;
    const std::string& s = *v;
    long long n = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, n);
    const bool digits = !s.empty() && ptr == end &&
                        std::all_of(s.begin() + (s[0] == '-' ? 1 : 0), s.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    // from_chars reads past all the digits of a number that is too big, so such a number passes
    // this test and is reported as out of range below. "12x" stops early and an empty word has no
    // digits; both fail here. On overflow n stays 0, which is why the next test looks at ec and
    // not just at n.
    if (!digits || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        if (error_.empty()) error_ = name + ": " + quotedValue(s) + " is not a whole number";
        return fallback;
    }
    // A number beyond what a long long holds is outside the range as well.
    if (ec == std::errc::result_out_of_range || n < min || n > max) {
        if (error_.empty())
            error_ = name + ": " + shortValue(s) + " is outside " + std::to_string(min) + ".." + std::to_string(max);
        return fallback;
    }
    return n;
}

// Without the option lo and hi keep the caller's defaults. "8" sets both to 8 and "3-5" sets 3 and
// 5, while "-5" and "2-3-4" are refused. A refused value may already have changed lo or hi, so
// they count only while ok() holds.
bool Args::range(const std::string& name, int& lo, int& hi) {
    const std::optional<std::string> v = value(name);
    if (!v) return false;
    const std::string& s = *v;
    const std::size_t dash = s.find('-');
    auto number = [](const std::string& t, int& out) {
        // Four digits at most keep std::stoi from throwing on overflow.
        if (t.empty() || t.size() > 4) return false;
        for (char c : t)
            if (c < '0' || c > '9') return false;
        out = std::stoi(t);
        return true;
    };
    bool good = dash == std::string::npos ? number(s, lo) && number(s, hi)
                                          : number(s.substr(0, dash), lo) && number(s.substr(dash + 1), hi);
    if (!good || lo > hi) {
        if (error_.empty()) error_ = name + ": " + quotedValue(s) + " is not MIN-MAX";
        return false;
    }
    return true;
}

std::vector<std::string> Args::positional() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (used_[i]) continue;
        // A lone "-" has to pass as a positional word, because it names standard input.
        if (words_[i].size() > 2 && words_[i].rfind("--", 0) == 0) {
            if (error_.empty()) error_ = "unknown option " + shortValue(words_[i]);
            continue;
        }
        out.push_back(words_[i]);
    }
    return out;
}

// Two numbers with a separator each and the longest string have to fit, or readLines would refuse
// a proper stage line.
static_assert(MAX_LINE_LENGTH >= 2 * (StageInfo::NUMBER_DIGITS + 1) + StageInfo::MAX_TEXT_LENGTH);

namespace {

// The name of the input in messages.
std::string inputName(const std::string& path) {
    return path == "-" ? std::string("standard input") : shortValue(path);
}

// What is left of `line` without its leading and trailing blanks.
std::string trimmed(const std::string& line) {
    // The carriage return counts as a blank, so lines ending in CR LF read the same as those
    // ending in LF.
    const std::size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return line.substr(a, line.find_last_not_of(" \t\r") - a + 1);
}

// Closes the file it holds (never standard input).
struct FileHandle {
    int fd = -1;
    bool own = false;
    ~FileHandle() {
        // After a failed open own is already true while fd is -1, hence both tests.
        if (own && fd >= 0) ::close(fd);
    }
};

}  // namespace

// Lines are appended to out without clearing it, and those read before a failure stay there.
bool readLines(const std::string& path, std::vector<InputLine>& out, std::string& error) {
    FileHandle file;
    if (path == "-") {
        file.fd = STDIN_FILENO;
    } else {
        // A folder opens like an empty file; say what it is instead.
        std::error_code ec;
        // With the error_code overload a missing path does not throw; it gives false here, and
        // open then reports the reason.
        if (std::filesystem::is_directory(path, ec)) {
            error = shortValue(path) + " is a folder, not a file of stage lines";
            return false;
        }
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        file.own = true;
        if (file.fd < 0) {
            error = "cannot open " + shortValue(path) + ": " + std::strerror(errno);
            return false;
        }
    }
    // The length is capped as the bytes come in, so a line without an end (a device, a
    // pipe that never stops) ends the reading at once instead of running forever.
    std::string line;
    int number = 0;
    auto finishLine = [&] {
        // Skipped lines are counted too, so the numbers match the file.
        ++number;
        std::string text = trimmed(line);
        line.clear();
        if (!text.empty() && text[0] != '#') out.push_back({number, std::move(text)});
    };
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + inputName(path) + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                finishLine();
            } else if (line.size() == MAX_LINE_LENGTH) {
                // The cap applies before trimming: 1024 characters pass, blanks included, and the
                // next one ends the reading.
                error = "line " + std::to_string(number + 1) + " of " + inputName(path) + " is longer than " +
                        std::to_string(MAX_LINE_LENGTH) + " characters, longer than any stage line; reading stopped";
                return false;
            } else {
                line += buffer[i];
            }
        }
    }
    // The last line may lack its newline.
    if (!line.empty()) finishLine();
    return true;
}

}  // namespace tangrelle::stagetool
