#pragma once

#include <string>
#include <string_view>

namespace tangrelle::config {

// The address that goes with the result's share text: the configured page of the game when
// it is one a reader can open, else empty (the text then goes without a link rather than
// with one that leads nowhere).
std::string shareLink(bool japanese);

// `url` when it is an http(s) address on a name that can exist; empty for anything else,
// including the names kept for examples and tests (example.com/.net/.org and the .example,
// .invalid, .test and .localhost domains), which never resolve on the internet.
std::string resolvableLink(std::string_view url);

}  // namespace tangrelle::config
