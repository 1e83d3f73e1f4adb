/*
 * Checks printableText: control bytes and DEL become \xNN with upper-case digits, while the other
 * text passes through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/PrintableText.h"

namespace tangrelle {
namespace {

TEST(PrintableText, EscapesControlBytesAndKeepsTheRest) {
    struct Case { std::string in, out; };
    // The explicit length 3 keeps the embedded NUL in the string.
    const Case cases[] = {
        {"plain 4:1,2 -- ok", "plain 4:1,2 -- ok"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[2J\r\n\t", "\\x1B[2J\\x0D\\x0A\\x09"},
        {"\x7f\x1f ", "\\x7F\\x1F "},
        {"ステージ", "ステージ"},  // UTF-8 stays
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace tangrelle
