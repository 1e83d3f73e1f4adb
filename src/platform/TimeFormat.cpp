/*
 * Expands a date pattern by scanning it left to right and writing zero-padded numbers for the
 * letter groups it knows.
 */
#include <cstdio>
#include <string>

#include "platform/Services.h"

namespace tangrelle {

namespace {

// The width pads but never cuts: 7 with two digits gives "07", while 12345 with four stays whole.
void appendNumber(std::string& out, int value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    out += buffer;
}

}  // namespace

std::string formatTimePattern(const std::string& pattern, int year, int month, int day,
                              int hour, int minute, int second) {
    struct Field { const char* letters; int value; int digits; };
    const Field fields[] = {{"yyyy", year, 4}, {"MM", month, 2},  {"dd", day, 2},
                            {"HH", hour, 2},   {"mm", minute, 2}, {"ss", second, 2}};
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        // Matching is case-sensitive, so MM is the month and mm the minute.
        for (const Field& f : fields) {
            const std::string_view letters(f.letters);
            if (pattern.compare(i, letters.size(), letters) == 0) {
                appendNumber(out, f.value, f.digits);
                i += letters.size();
                matched = true;
                break;
            }
        }
        // Other characters are copied as they are, a lone "d" included.
        if (!matched) out += pattern[i++];
    }
    return out;
}

}  // namespace tangrelle
