// `cmake --install` of this build into a fresh prefix, and the installed game run from there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tangrelle {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, PutsTheGameItsDataAndItsDesktopEntryInPlace) {
    std::string pattern = (fs::temp_directory_path() / "tangrelle-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string prefix = pattern + "/prefix";
    ASSERT_EQ(run("cmake --install '" TANGRELLE_BINARY_DIR "' --prefix '" + prefix + "' > '" +
                  pattern + "/install.log' 2>&1"),
              0)
        << readAll(pattern + "/install.log");

    const std::string share = prefix + "/share/tangrelle";
    for (const std::string& path :
         {prefix + "/bin/tangrelle", share + "/icon.png", share + "/sprites/icon.svg",
          share + "/sprites/title/logo/0.svg", share + "/sounds/title/bgm.wav",
          prefix + "/share/applications/tangrelle.desktop",
          prefix + "/share/icons/hicolor/scalable/apps/tangrelle.svg",
          prefix + "/share/icons/hicolor/256x256/apps/tangrelle.png"})
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(readAll(share + "/sprites/icon.svg"), readAll(TANGRELLE_SOURCE_DIR "/assets/sprites/icon.svg"));

    if (run("command -v desktop-file-validate > /dev/null") == 0) {
        EXPECT_EQ(run("desktop-file-validate '" + prefix + "/share/applications/tangrelle.desktop'"), 0);
    }

    // The installed game reads its data beside it: mark its share picture and find the mark
    // in the copy it makes into a fresh data folder.
    std::ofstream(share + "/icon.png", std::ios::binary) << "installed icon";
    const std::string data = pattern + "/data";
    ASSERT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + prefix +
                  "/bin/tangrelle' --data-dir '" + data + "' --frames 5 > '" + pattern +
                  "/run.log' 2>&1"),
              0)
        << readAll(pattern + "/run.log");
    EXPECT_EQ(readAll(data + "/icon.png"), "installed icon");
    EXPECT_TRUE(fs::is_regular_file(data + "/settings.db"));

    std::error_code ec;
    if (!HasFailure()) fs::remove_all(pattern, ec);
}

}  // namespace
}  // namespace tangrelle
