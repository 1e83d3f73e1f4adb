/*
 * Copies text byte by byte, turning control bytes into visible hex escapes, so 0x1B comes out as
 * "\x1B".
 */
#include "platform/PrintableText.h"

namespace tangrelle {

std::string printableText(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the < 0x20 test.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace tangrelle
