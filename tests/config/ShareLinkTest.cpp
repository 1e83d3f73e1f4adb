/*
 * Runs a table of addresses through resolvableLink, which hands back an accepted one and gives an
 * empty string for the rest: http and https with a dotted host pass, while reserved or local
 * names, other schemes, user names and malformed hosts do not.
 */
#include <gtest/gtest.h>

#include "config/ShareLink.h"

namespace tangrelle::config {
namespace {

TEST(ShareLink, OnlyAddressesThatCanLeadSomewhereAreShared) {
    struct Case {
        const char* url;
        bool kept;
    };
    const Case cases[] = {
        {"https://tangrelle.games.fr/play/", true},
        {"http://puzzles.org/tangrelle?from=share", true},
        {"https://Tangrelle.Games.FR:8443/", true},
        {"https://short.example.invalid/tgr-en", false},
        {"https://maker.example/apps", false},
        {"https://example.com/", false},
        {"https://www.example.org/x", false},
        {"https://games.test/", false},
        {"http://localhost:8765/", false},
        {"https://app.localhost/", false},
        {"https://invalid./", false},
        {"", false},
        {"tangrelle.games.fr", false},            // no scheme
        {"ftp://tangrelle.games.fr/", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://nodot/", false},
        {"https://user@tangrelle.games.fr/", false},
        {"https://bad_name.fr/", false},
        {"https://.fr/", false},
    };
    for (const Case& c : cases) {
        // A kept address must come back character for character: the capitals and the port 8443 of
        // the third row stay as written.
        EXPECT_EQ(resolvableLink(c.url), c.kept ? std::string(c.url) : std::string()) << c.url;
    }
}

}  // namespace
}  // namespace tangrelle::config
