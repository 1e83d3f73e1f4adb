// The page's lenient reading of its address: what a link may set, what it cannot, and the
// toast that names what was ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PageParameters.h"

namespace tangrelle {
namespace {

// Stands for the arguments the page itself passes. The table test checks after each address that
// both folders are still these.
const std::vector<std::string> PAGE_ARGS{"--assets", "/assets", "--data-dir", "/data"};

// Flattens the ignored parameters in the order reported, so one comparison checks names, values
// and order. An empty value leaves a bare equals sign, as in "help=".
std::vector<std::string> ignoredNames(const PageStart& start) {
    std::vector<std::string> names;
    for (const AddressParameter& p : start.ignored) names.push_back(p.name + "=" + p.value);
    return names;
}

// Runs each address through parsePageStart() and checks that a bad parameter lands in `ignored`
// without setting `error`, while its good neighbours still take effect. For example, stage=999-1
// with lang=en reports the stage, keeps the title scene and still turns Japanese off.
TEST(PageParameters, EachBadParameterIsIgnoredAndTheRestTaken) {
    struct Case {
        const char* what;
        std::vector<AddressParameter> address;
        std::vector<std::string> ignored;
        std::string scene;
        // Three states: nullopt when no valid language was given, true for ja, false for en.
        std::optional<bool> japanese;
    };
    // Too long for any built-in integer type, so the seed has to be refused rather than wrapped or
    // clipped, and the report must still carry all 5,000 digits.
    const std::string longDigits(5000, '7');
    const Case cases[] = {
        {"nothing", {}, {}, "TitleScene", std::nullopt},
        {"good ones", {{"stage", "5-12"}, {"lang", "ja"}, {"ads", "off"}, {"debug", ""}}, {}, "GameScene", true},
        {"an unknown language", {{"lang", "xx"}}, {"lang=xx"}, "TitleScene", std::nullopt},
        {"a stage out of the table", {{"stage", "999-1"}, {"lang", "en"}}, {"stage=999-1"}, "TitleScene", false},
        {"a stage that is no number", {{"stage", "abc"}}, {"stage=abc"}, "TitleScene", std::nullopt},
        {"an unknown ads mode", {{"ads", "maybe"}}, {"ads=maybe"}, "TitleScene", std::nullopt},
        {"an unknown scene", {{"scene", "nowhere"}}, {"scene=nowhere"}, "TitleScene", std::nullopt},
        {"a 5,000-digit seed", {{"seed", longDigits}}, {"seed=" + longDigits}, "TitleScene", std::nullopt},
        {"a value for debug", {{"debug", "1"}}, {"debug=1"}, "TitleScene", std::nullopt},
        {"an unknown name", {{"colour", "red"}, {"scene", "gallery"}}, {"colour=red"}, "GalleryScene", std::nullopt},
        // Flags the desktop has but a link must not set: folders, screenshots, frames, help.
        {"desktop-only flags",
         {{"data-dir", "/tmp"}, {"assets", "/x"}, {"screenshot", "a.png"}, {"frames", "3"}, {"help", ""}},
         {"data-dir=/tmp", "assets=/x", "screenshot=a.png", "frames=3", "help="}, "TitleScene", std::nullopt},
        {"a value that is a flag", {{"lang", "--help"}}, {"lang=--help"}, "TitleScene", std::nullopt},
        // The generator's settings are checked together: the one that breaks them goes.
        {"generator settings that cannot run", {{"scene", "generator"}, {"width", "4"}, {"blank", "20"}},
         {"blank=20"}, "GeneratorScene", std::nullopt},
        {"a repeated name: the later one", {{"lang", "ja"}, {"lang", "en"}}, {}, "TitleScene", false},
        {"a repeated name, the later one wrong", {{"lang", "ja"}, {"lang", "xx"}}, {"lang=xx"}, "TitleScene", true},
    };
    for (const Case& c : cases) {
        const PageStart start = parsePageStart(PAGE_ARGS, c.address);
        EXPECT_EQ(start.error, "") << c.what;
        EXPECT_EQ(ignoredNames(start), c.ignored) << c.what;
        EXPECT_EQ(start.options.sceneName, c.scene) << c.what;
        EXPECT_EQ(start.options.japanese, c.japanese) << c.what;
        // Checked for every case, because the desktop-only flags in the address name other folders
        // that must not replace these.
        EXPECT_EQ(start.options.assetsDir, "/assets") << c.what;
        EXPECT_EQ(start.options.dataDir, "/data") << c.what;
    }
}

// Reads one good value of each kind and checks the parsed result rather than the text.
TEST(PageParameters, TheValuesTakenAreTheDesktopFlagsValues) {
    const PageStart start = parsePageStart(
        PAGE_ARGS, {{"stage", "3-12"}, {"seed", "42"}, {"ads", "fail"}, {"scene", "game"}, {"debug", ""}});
    ASSERT_TRUE(start.ignored.empty());
    // Stops the test here if no stage was set, since the lines below dereference it.
    ASSERT_TRUE(start.options.stage);
    // The address counts from 1 and the options from 0, so 3-12 becomes 2 and 11.
    EXPECT_EQ(start.options.stage->catNo, 2);
    EXPECT_EQ(start.options.stage->stageNo, 11);
    EXPECT_EQ(start.options.seed, 42u);
    EXPECT_EQ(start.options.ads, AdsMode::Fail);
    EXPECT_TRUE(start.options.debug);
}

TEST(PageParameters, MainsArgumentsSplitAtTheSeparator) {
    // The words after "--" are read as names followed by values: lang with ja, stage with x, and a
    // last debug that has none. The count of 11 passed below must match this array.
    const char* argv[] = {"index", "--assets", "/assets", "--data-dir", "/data", "--", "lang", "ja", "stage", "x", "debug"};
    const PageStart start = parsePageStart(11, argv);
    EXPECT_EQ(start.options.japanese, true);
    EXPECT_EQ(ignoredNames(start), (std::vector<std::string>{"stage=x"}));
    EXPECT_TRUE(start.options.debug);   // "debug" with no value word after it: as ?debug
    // Here the separator stands where the folder's value belongs. A mistake in the page's own
    // arguments sets `error`, unlike a bad address parameter, which is only ignored.
    const char* wrong[] = {"index", "--data-dir", "--"};
    EXPECT_NE(parsePageStart(3, wrong).error, "");
}

TEST(PageParameters, TheToastCutsLongValuesAndNamesEachIgnoredOne) {
    struct Case {
        std::string text;
        int columns;
        std::string shortened;
    };
    // The ellipsis is not counted in the columns: 24 digits fit as they are, and 25 become 24 plus
    // the mark. With 6 columns, three wide characters use 3 * 2 = 6 and the fourth is dropped.
    const Case cases[] = {
        {"999-1", 24, "999-1"},
        {std::string(24, '7'), 24, std::string(24, '7')},
        {std::string(25, '7'), 24, std::string(24, '7') + "…"},
        {"ステージ", 6, "ステー…"},            // wide characters count two, never cut inside one
        {"ab\ncd", 24, "ab\\x0Acd"},           // a line break cannot split the toast
        {"<b>x</b>", 24, "<b>x</b>"},          // shown as it stands: the toast is text
    };
    for (const Case& c : cases) EXPECT_EQ(shortText(c.text, c.columns), c.shortened) << c.text;

    // With nothing ignored the notice is empty, without even its heading.
    EXPECT_EQ(ignoredNotice({}, false), "");
    EXPECT_EQ(ignoredNotice({{"lang", "xx"}, {"seed", std::string(5000, '5')}}, false),
              "Ignored in the link:\nlang=xx\nseed=" + std::string(24, '5') + "…");
    // The flag selects the Japanese heading. A parameter with an empty value is listed by its name
    // alone, without the equals sign.
    EXPECT_EQ(ignoredNotice({{"debug", "1"}, {"a", ""}}, true), "リンクの次の指定は無視しました：\ndebug=1\na");
    const std::vector<AddressParameter> many(6, AddressParameter{"x", "1"});
    // Six entries are cut to three and a count of the other 6 - 3 = 3, while the four in the next
    // check are all listed.
    EXPECT_EQ(ignoredNotice(many, false), "Ignored in the link:\nx=1\nx=1\nx=1\nand 3 more");
    EXPECT_EQ(ignoredNotice(std::vector<AddressParameter>(4, AddressParameter{"x", "1"}), true),
              "リンクの次の指定は無視しました：\nx=1\nx=1\nx=1\nx=1");
}

}  // namespace
}  // namespace tangrelle
