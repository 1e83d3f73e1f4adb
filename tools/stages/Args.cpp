#include "Args.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/PrintableText.h"
#include "rules/StageInfo.h"

namespace tangrelle::stagetool {

std::string shortValue(const std::string& text) {
    constexpr std::size_t SHOWN = 40;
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

bool Args::range(const std::string& name, int& lo, int& hi) {
    const std::optional<std::string> v = value(name);
    if (!v) return false;
    const std::string& s = *v;
    const std::size_t dash = s.find('-');
    auto number = [](const std::string& t, int& out) {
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
        if (words_[i].size() > 2 && words_[i].rfind("--", 0) == 0) {
            if (error_.empty()) error_ = "unknown option " + shortValue(words_[i]);
            continue;
        }
        out.push_back(words_[i]);
    }
    return out;
}

static_assert(MAX_LINE_LENGTH >= 2 * (StageInfo::NUMBER_DIGITS + 1) + StageInfo::MAX_TEXT_LENGTH);

bool readLines(const std::string& path, std::vector<InputLine>& out, std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        // A folder opens like an empty file; say what it is instead.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            error = shortValue(path) + " is a folder, not a file of stage lines";
            return false;
        }
        file.open(path, std::ios::binary);
        if (!file) {
            error = "cannot open " + shortValue(path);
            return false;
        }
        in = &file;
    }
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::istreambuf_iterator<char> at(*in), eof;
    int number = 0;
    std::string line;
    while (at != eof) {
        // One line, of which at most MAX_LINE_LENGTH bytes are kept: a longer line is no
        // stage line, and its length alone is reported.
        line.clear();
        std::size_t length = 0;
        char first = 0;  // the first byte that is not blank; 0 while there is none
        for (; at != eof && *at != '\n'; ++at, ++length) {
            const char c = *at;
            if (length < MAX_LINE_LENGTH) line += c;
            if (!first && !blank(c)) first = c;
        }
        if (at != eof) ++at;
        ++number;
        if (!first || first == '#') continue;  // blank lines and comments, however long
        if (length > MAX_LINE_LENGTH) {
            out.push_back({number, {},
                           std::to_string(length) + " characters, longer than any stage line (at most " +
                               std::to_string(MAX_LINE_LENGTH) + ")"});
            continue;
        }
        const std::size_t a = std::find_if_not(line.begin(), line.end(), blank) - line.begin();
        const std::size_t b = line.find_last_not_of(" \t\r");
        out.push_back({number, line.substr(a, b - a + 1), {}});
    }
    if (in->bad()) {
        error = "cannot read " + (path == "-" ? std::string("standard input") : shortValue(path));
        return false;
    }
    return true;
}

}  // namespace tangrelle::stagetool
