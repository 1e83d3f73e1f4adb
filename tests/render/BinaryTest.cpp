#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

const std::string BINARY = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle";

struct Outcome {
    int code = -1;
    std::string out;   // standard output and error together
};

Outcome run(const std::string& args) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + BINARY + " " + args + " 2>&1";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.out += buffer.data();
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tangrelle-bin-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

TEST(Binary, HelpAndVersion) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: tangrelle"), std::string::npos) << help.out;
    const Outcome version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "tangrelle 1.0.0\n");
}

TEST(Binary, BadFlagsExitWithTwoAndSayWhy) {
    const char* cases[] = {"--bogus",         "--lang fr",          "--lang",
                           "--after 1",       "--screenshot x.png --after -1",
                           "--after soon --screenshot x.png",       "--stage 13-1",
                           "--stage 1",       "--stage a-b",        "--scene nowhere",
                           "--ads maybe",     "--frames 0",         "--frames 10x",
                           "--seed -5",       "--width 9",          "--window 10x10",
                           "extra"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find("tangrelle: "), std::string::npos) << r.out;
    }
}

TEST(Binary, UnusableFoldersExitWithOne) {
    const Outcome noAssets = run("--assets /nonexistent/tangrelle-assets --frames 1");
    EXPECT_EQ(noAssets.code, 1);
    EXPECT_NE(noAssets.out.find("assets"), std::string::npos) << noAssets.out;
    const Outcome badData = run("--data-dir /dev/null/tangrelle --frames 1");
    EXPECT_EQ(badData.code, 1);
    EXPECT_NE(badData.out.find("data folder"), std::string::npos) << badData.out;
}

// A desktop start (no counted frames, no screenshot) also tries a message box; where no
// screen exists it must neither wait nor change the exit code.
TEST(Binary, StartupFailuresWithoutAScreenStillEndAtOnce) {
    for (const char* env : {"SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=x11 DISPLAY="}) {
        SCOPED_TRACE(env);
        const std::string command = std::string("timeout 20 env ") + env + " WAYLAND_DISPLAY= " + BINARY +
                                    " --assets /nonexistent/tangrelle-assets 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "124 is the timeout: a box waited for a click";
        EXPECT_NE(out.find("tangrelle: "), std::string::npos) << out;
        EXPECT_NE(out.find("assets"), std::string::npos) << out;
    }
}

TEST(Binary, NoDisplayIsAClearError) {
    const std::string dir = tempDir();
    const std::string command = "SDL_VIDEODRIVER=x11 DISPLAY= WAYLAND_DISPLAY= " + BINARY + " --data-dir " + dir +
                                " --frames 1 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "crashed: " << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("No display available: "), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(Binary, ScreenshotOfTheGalleryAfterGameTime) {
    const std::string dir = tempDir();
    const std::string png = dir + "/gallery.png";
    const Outcome r = run("--data-dir " + dir + " --scene gallery --screenshot " + png + " --after 0.5");
    EXPECT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    // The store was opened in the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/settings.db"));
    std::filesystem::remove_all(dir);
}

}  // namespace
