// `cmake --install` of this build into a fresh prefix, and the installed game run from there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/FilesAndShell.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

using support::readAll;
using support::runShell;

namespace fs = std::filesystem;

// The prefix is kept after a failure, to look at what was installed.
class Install : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) folder.keep();
    }
    support::TempDir folder{"tangrelle-install"};
};

TEST_F(Install, PutsTheGameItsDataAndItsDesktopEntryInPlace) {
    const std::string& dir = folder.path();
    ASSERT_FALSE(dir.empty());
    const std::string prefix = dir + "/prefix";
    ASSERT_EQ(runShell("cmake --install '" TANGRELLE_BINARY_DIR "' --prefix '" + prefix + "' > '" +
                  dir + "/install.log' 2>&1"),
              0)
        << readAll(dir + "/install.log");

    const std::string share = prefix + "/share/tangrelle";
    for (const std::string& path :
         {prefix + "/bin/tangrelle", share + "/icon.png", share + "/sprites/icon.svg",
          share + "/sprites/title/logo/0.svg", share + "/sounds/title/bgm.wav",
          prefix + "/share/applications/tangrelle.desktop",
          prefix + "/share/icons/hicolor/scalable/apps/tangrelle.svg",
          prefix + "/share/icons/hicolor/256x256/apps/tangrelle.png"})
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(readAll(share + "/sprites/icon.svg"), readAll(TANGRELLE_SOURCE_DIR "/assets/sprites/icon.svg"));

    if (runShell("command -v desktop-file-validate > /dev/null") == 0) {
        EXPECT_EQ(runShell("desktop-file-validate '" + prefix + "/share/applications/tangrelle.desktop'"), 0);
    }

    // The installed game reads its data beside it: mark its share picture and find the mark
    // in the copy it makes into a fresh data folder.
    std::ofstream(share + "/icon.png", std::ios::binary) << "installed icon";
    const std::string data = dir + "/data";
    ASSERT_EQ(runShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + prefix +
                  "/bin/tangrelle' --data-dir '" + data + "' --frames 5 > '" + dir +
                  "/run.log' 2>&1"),
              0)
        << readAll(dir + "/run.log");
    EXPECT_EQ(readAll(data + "/icon.png"), "installed icon");
    EXPECT_TRUE(fs::is_regular_file(data + "/settings.db"));
}

}  // namespace
}  // namespace tangrelle
