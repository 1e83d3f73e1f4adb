/*
 * Checks the desktop services without a window or a real clipboard: sharing through the clipboard,
 * locale detection, the choice of showing an error box, and folder handling. The share tests hand
 * a fake system, a capturing log and a bare overlay node to the share, then read back the
 * clipboard text and the toast nodes hung under the overlay. Time passes for a toast only through
 * the update calls, so its fading and removal are tested without waiting. The remaining tests call
 * free functions, and only the folder test touches the disk.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sdl/AssetPaths.h"
#include "platform/sdl/ErrorBox.h"
#include "platform/sdl/SdlServices.h"
#include "support/ServiceDoubles.h"

namespace tangrelle::sdl {
namespace {

TEST(ClipboardShareTest, CopiesTextAndShowsAToastThatGoesAway) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        doubles::FakeSystem system;
        system.japanese = japanese;
        doubles::CaptureLog log;
        Node overlay("overlay");
        ClipboardShare share(system, log);
        share.setOverlay(&overlay);

        // With no link the clipboard holds the bare text, without a trailing space; the picture's
        // path shows up in the log.
        share.share("12 stages cleared!", "", "/rw/icon.png");
        EXPECT_EQ(system.clipboard, "12 stages cleared!");
        EXPECT_TRUE(log.contains("Share picture: /rw/icon.png"));
        // No update has run yet, so the first toast is still up when this second share arrives.
        // Text and link are joined by one space.
        share.share("13 stages cleared!", "https://x.invalid/a", "");
        EXPECT_EQ(system.clipboard, "13 stages cleared! https://x.invalid/a");
        // Must stop the test on failure, because the next line indexes the first child.
        ASSERT_EQ(overlay.children().size(), 1u) << "a second share keeps one toast";
        const Node* words = overlay.children()[0]->find("text");
        ASSERT_TRUE(words && words->text);
        EXPECT_EQ(words->text->value, japanese ? "クリップボードにコピーしました" : "Copied to the clipboard");
        EXPECT_EQ(words->text->color, (Color{1, 1, 1, 1}));
        EXPECT_EQ(words->color, (Color{1, 1, 1, 1})) << "white words, not tinted by the dark plate";

        // The two steps straddle the end: 0.1 s before it the toast is still there but faded, and
        // 0.2 s more takes it 0.1 s past.
        share.update(ClipboardShare::TOAST_SECONDS - 0.1f);
        ASSERT_EQ(overlay.children().size(), 1u);
        EXPECT_LT(overlay.children()[0]->color.a, 0.88f) << "fades before it goes";
        share.update(0.2f);
        EXPECT_TRUE(overlay.children().empty());
    }
}

// A link the browser could not open: the address goes to the clipboard and the toast
// shows it under its caption; it replaces a share's toast rather than stacking on it.
TEST(ClipboardShareTest, LinkThatCouldNotBeOpenedIsCopiedAndShown) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "ja" : "en");
        doubles::FakeSystem system;
        system.japanese = japanese;
        doubles::CaptureLog log;
        Node overlay("overlay");
        ClipboardShare share(system, log);
        share.setOverlay(&overlay);
        // Puts up an ordinary toast first, so that the link's toast has one to replace.
        share.share("12 stages cleared!", "", "");
        share.copyLink("https://store.example.invalid/apps/tangrelle");
        EXPECT_EQ(system.clipboard, "https://store.example.invalid/apps/tangrelle");
        ASSERT_EQ(overlay.children().size(), 1u);
        const Node* words = overlay.children()[0]->find("text");
        ASSERT_TRUE(words && words->text);
        EXPECT_EQ(words->text->value,
                  std::string(japanese ? "リンクをクリップボードにコピーしました" : "Link copied to the clipboard") +
                      "\nhttps://store.example.invalid/apps/tangrelle");
        // Half a second past an ordinary toast's life, which the link's toast must outlast; the
        // next step alone is as long as the link's whole time.
        share.update(ClipboardShare::TOAST_SECONDS + 0.5f);
        EXPECT_EQ(overlay.children().size(), 1u) << "a link stays long enough to be read";
        share.update(ClipboardShare::LINK_TOAST_SECONDS);
        EXPECT_TRUE(overlay.children().empty());
    }
}

TEST(ClipboardShareTest, LinkAlreadyInTheTextIsNotRepeated) {
    EXPECT_EQ(ClipboardShare::clipboardText("see https://a.invalid now", "https://a.invalid"),
              "see https://a.invalid now");
    // Empty text gives the link alone, with no space in front.
    EXPECT_EQ(ClipboardShare::clipboardText("", "https://a.invalid"), "https://a.invalid");
}

TEST(SystemLanguage, JapaneseLocalesOnly) {
    // "jav" shows that starting with "ja" is not enough: the two letters must end the string or be
    // followed by a separator such as "_" or "-".
    const struct {
        const char* locale;
        bool japanese;
    } cases[] = {{"ja", true},     {"ja_JP.UTF-8", true}, {"ja-JP", true}, {"jav", false},
                 {"en_US", false}, {"", false},           {"j", false},   {"C", false}};
    for (const auto& c : cases) EXPECT_EQ(localeIsJapanese(c.locale), c.japanese) << c.locale;
    // A language given by the caller is the answer itself, so these hold whatever the machine's
    // locale.
    EXPECT_TRUE(detectJapanese(true));
    EXPECT_FALSE(detectJapanese(false));
}

TEST(ErrorBox, OnlyDriversWithAScreenGetABox) {
    const struct {
        const char* driver;
        bool screen;
    } cases[] = {{"x11", true},        {"wayland", true}, {"KMSDRM", true},
                 {"dummy", false},     {"offscreen", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(driverShowsAScreen(c.driver), c.screen) << c.driver;
}

TEST(Folders, WritableFolderIsCreatedOrRefused) {
    const std::string base = (std::filesystem::temp_directory_path() / "tangrelle-folders").string();
    // Leftovers of an interrupted run would let the creation check below pass without anything
    // being created.
    std::filesystem::remove_all(base);
    std::string error;
    // Neither the base nor the two levels under it exist yet, so the whole chain has to be made.
    EXPECT_TRUE(prepareWritableDir(base + "/a/b", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b"));
    { std::ofstream(base + "/file") << "x"; }
    EXPECT_FALSE(prepareWritableDir(base + "/file", error));
    EXPECT_NE(error.find("not a folder"), std::string::npos);
    // Here the parent is a regular file, so no folder can be created beneath it.
    EXPECT_FALSE(prepareWritableDir(base + "/file/sub", error));
    std::filesystem::remove_all(base);

    EXPECT_EQ(withoutTrailingSlash("/a/b//"), "/a/b");
    // The root keeps its slash; stripping it would leave an empty path.
    EXPECT_EQ(withoutTrailingSlash("/"), "/");
    // An explicit assets folder is the only candidate: a wrong flag is not silently replaced.
    EXPECT_EQ(assetsCandidates("/x/assets/", "/bin"), std::vector<std::string>{"/x/assets"});
    EXPECT_TRUE(findAssetsDir("/nonexistent/assets", "", error).empty());
}

}  // namespace
}  // namespace tangrelle::sdl
