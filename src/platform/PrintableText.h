#pragma once

#include <string>
#include <string_view>

namespace tangrelle {

// The text as it may go into a message on a terminal: control bytes (0x00..0x1F and 0x7F,
// NUL included) become "\xNN", so input read from a file or the command line cannot hide
// itself, move the cursor or cut the message short. Other bytes (UTF-8 included) stay.
std::string printableText(std::string_view text);

}  // namespace tangrelle
