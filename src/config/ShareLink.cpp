/*
 * Decides whether a configured address may go out with shared text, giving it back unchanged or
 * giving an empty string. shareLink picks the address by language and hands it to resolvableLink,
 * which cuts the host out of a lowercased copy and checks its form, then its name. No state is
 * kept and the network is not asked.
 */
#include "config/ShareLink.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "config/GameConfig.h"

namespace tangrelle::config {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Reserved for documentation and testing (RFC 2606, RFC 6761): no such page exists.
bool reservedName(std::string_view host) {
    constexpr std::array<std::string_view, 4> domains{"example", "invalid", "test", "localhost"};
    constexpr std::array<std::string_view, 3> names{"example.com", "example.net", "example.org"};
    for (std::string_view d : domains)
        if (host == d || endsWith(host, std::string(".") + std::string(d))) return true;
    for (std::string_view n : names)
        if (host == n || endsWith(host, std::string(".") + std::string(n))) return true;
    return false;
}

}  // namespace

std::string resolvableLink(std::string_view url) {
    const std::string lower = lowered(url);
    // rest and host are views into lower, so lower must stay unchanged until the last check.
    std::string_view rest(lower);
    if (rest.rfind("https://", 0) == 0) rest.remove_prefix(8);
    else if (rest.rfind("http://", 0) == 0) rest.remove_prefix(7);
    else return {};
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string_view::npos) return {};   // no user names in a shared link
    host = host.substr(0, host.find(':'));
    // One closing dot is dropped so that "example.com." still matches the reserved names.
    if (endsWith(host, ".")) host.remove_suffix(1);
    // A host name with a dot and only the characters a name can have.
    const bool wellFormed = !host.empty() && host.find('.') != std::string_view::npos && host.front() != '.' &&
                            std::all_of(host.begin(), host.end(), [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
                            });
    if (!wellFormed || reservedName(host)) return {};
    return std::string(url);
}

std::string shareLink(bool japanese) { return resolvableLink(japanese ? SHARE_URL_JA : SHARE_URL_EN); }

}  // namespace tangrelle::config
