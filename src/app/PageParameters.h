#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace tangrelle {

// One parameter of the page's address: ?stage=5-12 is {"stage", "5-12"}, ?debug is
// {"debug", ""}.
struct AddressParameter {
    std::string name;
    std::string value;
};

// The page's start: its own arguments (the folders it mounted) and the address's parameters.
struct PageStart {
    AppOptions options;
    std::vector<AddressParameter> ignored;   // in the address's order
    std::string error;                       // the page's own arguments are wrong
};

// A link never stops the game: each parameter the page passes on (stage, lang, ads, scene,
// seed, width, one, around, blank, debug) is taken when the desktop's flag of that name would
// take it, together with those taken before it; any other parameter, or a value the flag
// refuses, is ignored. A repeated parameter replaces the earlier one, as a repeated flag
// does on the desktop.
PageStart parsePageStart(const std::vector<std::string>& pageArguments, const std::vector<AddressParameter>& address);

// The page's arguments as main gets them: the page's own, then "--", then the address's
// parameters as name, value pairs.
PageStart parsePageStart(int argc, const char* const* argv);

// The text cut to `columns` columns (a character from U+1000 on counts two: the wide ones, roughly)
// with "…" where it was cut, never inside a UTF-8 character; control bytes are written
// out as "\xNN" first (see printableText), so a value cannot break the toast's lines.
std::string shortText(std::string_view text, int columns);
inline constexpr int NAME_COLUMNS = 12;
inline constexpr int VALUE_COLUMNS = 24;
// "name=value" with both parts cut (NAME_COLUMNS, VALUE_COLUMNS); "name" for no value.
std::string shortParameter(const AddressParameter& parameter);

// The toast that names what was ignored, one parameter a line (at most MAX_NOTICE_LINES
// of them, then how many more); empty when nothing was.
std::string ignoredNotice(const std::vector<AddressParameter>& ignored, bool japanese);
inline constexpr size_t MAX_NOTICE_LINES = 3;

}  // namespace tangrelle
