/*
 * Converts between comma-separated text and integer lists, and repairs stored progress values so
 * they fit the level they belong to. Parsing keeps one value per entry, so a damaged entry never
 * shifts those after it. normaliseClearCodes fixes the length and the codes, and normaliseLatest
 * works on such a list.
 */
#include "rules/ListFormats.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace tangrelle {

namespace {

// One list entry: an optional '-' and decimal digits that fit an int, nothing else.
bool parseEntry(std::string_view text, int& value) {
    if (text.empty() || text.front() == '+') return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught only by comparing
    // end with last.
    return ec == std::errc() && end == last;
}

}  // namespace

std::vector<int> parseIntList(const std::string& text, int badValue) {
    std::vector<int> values;
    if (text.empty()) return values;
    std::string_view rest(text);
    // Runs once per comma plus once more, so "1,,3" gives 1, badValue, 3 and "1," gives 1,
    // badValue.
    while (true) {
        size_t comma = rest.find(',');
        std::string_view entry = rest.substr(0, comma);
        int value = 0;
        values.push_back(parseEntry(entry, value) ? value : badValue);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

std::string joinIntList(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

std::vector<int> normaliseClearCodes(const std::vector<int>& stored, int count) {
    std::vector<int> codes(static_cast<size_t>(std::max(count, 0)), 0);
    for (size_t i = 0; i < codes.size() && i < stored.size(); ++i) {
        codes[i] = stored[i] == 1 ? 1 : 0;
    }
    return codes;
}

int normaliseLatest(int latest, const std::vector<int>& codes) {
    const int count = static_cast<int>(codes.size());
    // With codes 1, 0, 0 a latest of 7 is out of range and becomes 1.
    if (latest >= -1 && latest < count) return latest;
    for (int i = 0; i < count; ++i) {
        if (codes[static_cast<size_t>(i)] != 1) return i;
    }
    return -1;
}

}  // namespace tangrelle
