#include "Args.h"

#include <fstream>
#include <iostream>

namespace tangrelle::stagetool {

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
    bool digits = !s.empty() && s.size() <= 18;
    for (std::size_t i = 0; i < s.size() && digits; ++i)
        if (!(s[i] >= '0' && s[i] <= '9') && !(i == 0 && s[i] == '-' && s.size() > 1)) digits = false;
    if (!digits) {
        if (error_.empty()) error_ = name + ": \"" + s + "\" is not a whole number";
        return fallback;
    }
    const long long n = std::stoll(s);
    if (n < min || n > max) {
        if (error_.empty())
            error_ = name + ": " + s + " is outside " + std::to_string(min) + ".." + std::to_string(max);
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
        if (error_.empty()) error_ = name + ": \"" + s + "\" is not MIN-MAX";
        return false;
    }
    return true;
}

std::vector<std::string> Args::positional() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (used_[i]) continue;
        if (words_[i].size() > 2 && words_[i].rfind("--", 0) == 0) {
            if (error_.empty()) error_ = "unknown option " + words_[i];
            continue;
        }
        out.push_back(words_[i]);
    }
    return out;
}

bool readLines(const std::string& path, std::vector<InputLine>& out, std::string& error) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path);
        if (!file) {
            error = "cannot open " + path;
            return false;
        }
        in = &file;
    }
    std::string line;
    int number = 0;
    while (std::getline(*in, line)) {
        ++number;
        const std::size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos) continue;
        const std::size_t b = line.find_last_not_of(" \t\r");
        std::string t = line.substr(a, b - a + 1);
        if (t[0] == '#') continue;
        out.push_back({number, t});
    }
    return true;
}

}  // namespace tangrelle::stagetool
