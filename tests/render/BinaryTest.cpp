/*
 * Runs the built game as a separate process through the shell and judges it by exit code, printed
 * text and the files it leaves. Bad flags and scripts are expected to end with 2, unusable folders
 * or a missing display with 1, and a normal run with 0. Most tests go through run, which forces
 * SDL's dummy drivers; those that need other drivers or a signal build their own command line.
 * Runs that succeed get a temporary data folder and a way to end: counted frames, a script, a
 * screenshot or SIGTERM.
 */
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

// The build must define TANGRELLE_BINARY_DIR as a string literal naming the folder that holds the
// program.
const std::string BINARY = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle";

struct Outcome {
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one.
    int code = -1;
    std::string out;   // standard output and error together
};

// The arguments are pasted in unquoted, so the shell splits them and expands things like $(printf
// ...). Anything with spaces or shell characters must be quoted by the caller. There is no time
// limit here: arguments that let the game run on would block the test.
Outcome run(const std::string& args) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + BINARY + " " + args + " 2>&1";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.out += buffer.data();
    // pclose waits for the process, so the output is read to its end first; a child writing to a
    // full pipe would otherwise never finish.
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(Binary, HelpAndVersion) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: tangrelle"), std::string::npos) << help.out;
    const Outcome version = run("--version");
    EXPECT_EQ(version.code, 0);
    // The whole output is compared, so a stray debug line or warning on either stream fails too.
    EXPECT_EQ(version.out, "tangrelle 1.0.0\n");
}

TEST(Binary, BadFlagsExitWithTwoAndSayWhy) {
    // Some entries are wrong only in company or alone: "--after 1" has a good value but lacks the
    // --screenshot it belongs to, and "--lang" lacks its value.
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

// Flags whose values a display, the stage table or the generator cannot honour are refused
// with a message that says what is wrong.
TEST(Binary, OutOfRangeFlagsSayWhatFits) {
    // The text is searched for anywhere in the output, so a row may give just the telling part of
    // a message. Obstacle limits follow the board: 6x6 leaves 36 - 2 = 34 and 4x4 leaves 16 - 2 =
    // 14, so 11 + 4 = 15 is one too many.
    struct Case { const char* args; const char* says; };
    const Case cases[] = {
        {"--window 8192x64", "--window 8192x64: each side must be 160 to 4096 points"},
        {"--window 4097x852", "each side must be 160 to 4096 points"},
        {"--window 480x4097", "each side must be 160 to 4096 points"},
        {"--window 159x852", "each side must be 160 to 4096 points"},
        {"--window 480x1", "each side must be 160 to 4096 points"},
        {"--window 99999999999x852", "--window needs WIDTHxHEIGHT"},
        {"--stage 1-11", "--stage: level 1 has stages 1 to 10 (got 11)"},
        {"--stage 1-999", "--stage: level 1 has stages 1 to 10 (got 999)"},
        {"--stage 1-0", "--stage: level 1 has stages 1 to 10 (got 0)"},
        {"--stage 5-101", "--stage: level 5 has stages 1 to 100 (got 101)"},
        {"--stage 1-99999999999999999999", "(got 99999999999999999999)"},
        {"--stage 0-1", "--stage: level 0 does not exist (levels are 1 to 12)"},
        {"--stage 13-1", "--stage: level 13 does not exist"},
        {"--stage 1-x", "--stage expects LEVEL-STAGE"},
        {"--width 3", "--width needs a board width from 4 to 8"},
        {"--one 12", "--one needs a count from 0 to 11"},
        {"--around 35", "aroundCount 35 and blankCount 1 exceed the 34 obstacle cells a 6x6 board can hold"},
        {"--width 4 --around 11 --blank 4", "exceed the 14 obstacle cells a 4x4 board can hold"},
        {"--seed 18446744073709551616", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--stage $(printf '1\\033[2J-1')", "(got \"1\\x1B[2J-1\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // In the last case the shell's printf turns \033 into a real escape byte before the game
        // sees it. The message must show it as the four characters \x1B, or it could steer the
        // terminal it is printed on.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a control byte went out raw";
    }
}

// Sits exactly on the limits that the refusals above cross. On an 8x8 board 26 + 36 = 62 obstacles
// fill all but two of the 64 cells, and the second seed is the largest unsigned 64-bit number.
TEST(Binary, TheLargestValuesThatFitAreTaken) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    for (const char* args : {"--window 4096x160", "--window 160x4096", "--seed 9223372036854775807",
                             "--seed 18446744073709551615", "--stage 12-60", "--stage 5-100",
                             "--scene generator --width 8 --one 11 --around 26 --blank 36"}) {
        SCOPED_TRACE(args);
        // One frame is enough to get past start-up and then ends the run.
        const Outcome r = run("--data-dir " + dir + " --frames 1 " + args);
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

// Input the game cannot use is a clear error: a folder as the script (which used to run as
// an empty script and pass), an assets folder without the game's pictures (which used to run
// with every sprite missing), a script line with control bytes (shown escaped).
TEST(Binary, FoldersWhereFilesAreExpectedAndControlBytesAreReported) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    const Outcome folderScript = run("--data-dir " + dir + " --script " + dir);
    EXPECT_EQ(folderScript.code, 2);
    EXPECT_NE(folderScript.out.find("the script " + dir + " is a folder, not a file"), std::string::npos)
        << folderScript.out;

    // The assets folder exists and has sounds, so the refusal must come from the missing pictures
    // and not from a missing folder.
    std::filesystem::create_directories(dir + "/empty-assets/sounds");
    const Outcome noPictures = run("--data-dir " + dir + " --assets " + dir + "/empty-assets --frames 1");
    EXPECT_EQ(noPictures.code, 1);
    EXPECT_NE(noPictures.out.find("does not hold the game's pictures"), std::string::npos) << noPictures.out;

    const std::string script = dir + "/control.txt";
    {
        FILE* f = std::fopen(script.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The text holds a zero byte, so strlen would stop after 15 bytes. sizeof counts all 21,
        // and taking off the closing zero leaves the 20 to write.
        static const char text[] = "wait 0.1\npress \0\x1b 1\n";
        std::fwrite(text, 1, sizeof text - 1, f);
        std::fclose(f);
    }
    const Outcome control = run("--data-dir " + dir + " --script " + script);
    EXPECT_EQ(control.code, 2);
    // The backslashes are doubled because the message must hold the readable text \x00\x1B, not
    // the bytes. The 2 is the script's line number; the good first line does not hide the bad
    // second one.
    EXPECT_NE(control.out.find(":2: cannot read \"press \\x00\\x1B 1\""), std::string::npos) << control.out;
}

TEST(Binary, UnusableFoldersExitWithOne) {
    const Outcome noAssets = run("--assets /nonexistent/tangrelle-assets --frames 1");
    EXPECT_EQ(noAssets.code, 1);
    EXPECT_NE(noAssets.out.find("assets"), std::string::npos) << noAssets.out;
    // /dev/null is not a folder, so nothing can be created below it, not even by root.
    const Outcome badData = run("--data-dir /dev/null/tangrelle --frames 1");
    EXPECT_EQ(badData.code, 1);
    EXPECT_NE(badData.out.find("data folder"), std::string::npos) << badData.out;
}

// A desktop start (no counted frames, no screenshot) also tries a message box; where no
// screen exists it must neither wait nor change the exit code.
TEST(Binary, StartupFailuresWithoutAScreenStillEndAtOnce) {
    for (const char* env : {"SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=x11 DISPLAY="}) {
        SCOPED_TRACE(env);
        // env is needed because timeout takes a command name next, not a variable assignment. The
        // empty WAYLAND_DISPLAY, and the empty DISPLAY in the x11 case, keep the game off the
        // screen of whoever runs the tests.
        const std::string command = std::string("timeout 20 env ") + env + " WAYLAND_DISPLAY= " + BINARY +
                                    " --assets /nonexistent/tangrelle-assets 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
        const int status = pclose(pipe);
        // WEXITSTATUS has a meaning only after a normal exit, so this has to stop the test first.
        ASSERT_TRUE(WIFEXITED(status)) << out;
        EXPECT_EQ(WEXITSTATUS(status), 1) << "124 is the timeout: a box waited for a click";
        EXPECT_NE(out.find("tangrelle: "), std::string::npos) << out;
        EXPECT_NE(out.find("assets"), std::string::npos) << out;
    }
}

TEST(Binary, NoDisplayIsAClearError) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    // run cannot be used here, as it sets the dummy driver, with which a start succeeds without
    // any display.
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
}

// The debug lines stay off a plain run's standard output (they are in the data folder's
// log); the stage generator's stage strings, its product, still reach it.
TEST(Binary, StandardOutputHoldsOnlyWhatThePlayerAskedFor) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    // With an empty path the files below would be looked for in the root folder.
    ASSERT_FALSE(dir.empty());
    const Outcome title = run("--data-dir " + dir + " --frames 30");
    EXPECT_EQ(title.code, 0) << title.out;
    // run merges both streams, so this demands silence on standard error as well.
    EXPECT_EQ(title.out, "");
    std::string log;
    // If the log cannot be opened the string stays empty and the searches below report it.
    if (FILE* f = std::fopen((dir + "/tangrelle.log").c_str(), "r")) {
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), f)) log += buffer.data();
        std::fclose(f);
    }
    EXPECT_NE(log.find("PLAY\n"), std::string::npos) << log;
    EXPECT_NE(log.find("banner requested"), std::string::npos) << log;

    // The script taps START, waits for the preview node and then quits, which is what ends this
    // run.
    const std::string script = dir + "/generate.txt";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        // the preview shows once a stage was made
        std::fputs("wait 0.2\ntap-node START\nwait-node panelImg0 600\nquit\n", f);
        std::fclose(f);
    }
    // The fixed seed keeps the generated stage the same from run to run. The search below includes
    // the newline before "6:", so the stage string must start a line of its own.
    const Outcome generator = run("--data-dir " + dir + " --seed 1 --scene generator --script " + script);
    EXPECT_EQ(generator.code, 0) << generator.out;
    // A stage string: "width:panels:cells".
    EXPECT_NE(generator.out.find("\n6:"), std::string::npos) << generator.out;
}

TEST(Binary, ScreenshotOfTheGalleryAfterGameTime) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    const std::string png = dir + "/gallery.png";
    // No frame count is given: taking the screenshot after half a second ends the run.
    const Outcome r = run("--data-dir " + dir + " --scene gallery --screenshot " + png + " --after 0.5");
    EXPECT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists(png));
    // A picture of one flat colour compresses very small, so the size floor stands in for looking
    // at the pixels.
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    // The store was opened in the data folder.
    EXPECT_TRUE(std::filesystem::exists(dir + "/settings.db"));
}

}  // namespace

// A quit request while the game runs (SIGTERM, which SDL turns into the window-close event)
// ends it at once and cleanly, with the audio device left to the system; --debug says when
// the first frames were presented (the start-up benchmark reads those lines).
TEST(Binary, QuitRequestEndsARunningGameCleanly) {
    const tangrelle::support::TempDir folder("tangrelle-bin");
    const std::string& dir = folder.path();
    ASSERT_FALSE(dir.empty());
    // The game runs in the background with its output in a file, so the pipe carries just the
    // shell's closing line. The loop looks for the first frame up to 300 times, 0.1 s apart, about
    // 30 s, and the signal is sent even if it never came. wait hands back the game's exit code; a
    // process killed by SIGTERM itself would give 128 + 15 = 143. date counts nanoseconds, so
    // dividing by 1000000 gives milliseconds.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + BINARY + " --debug --data-dir " + dir +
                                " > " + dir + "/out.txt 2>&1 & pid=$!; "
                                // Quit once the game runs (slow builds take longer to start).
                                "for i in $(seq 300); do grep -q 'Frame 1 presented' " + dir +
                                "/out.txt && break; sleep 0.1; done; kill -TERM $pid; "
                                "start=$(date +%s%N); wait $pid; code=$?; end=$(date +%s%N); "
                                "echo \"exit $code after $(( (end - start) / 1000000 )) ms\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buffer{};
    std::string said;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) said += buffer.data();
    // The status is not used: it belongs to the shell's last command, the echo, and the game's
    // code is in the text.
    pclose(pipe);
    int code = -1, ms = -1;
    // Both numbers must be read, or the checks below would judge the -1 defaults, and -1 ms would
    // pass as fast.
    ASSERT_EQ(std::sscanf(said.c_str(), "exit %d after %d ms", &code, &ms), 2) << said;
    EXPECT_EQ(code, 0);
    EXPECT_LT(ms, 1000) << "quitting took " << ms << " ms";
    std::string out;
    if (FILE* f = std::fopen((dir + "/out.txt").c_str(), "r")) {
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), f)) out += buffer.data();
        std::fclose(f);
    }
    // The signal is also sent when the wait runs out, so this confirms that the game really was
    // running.
    EXPECT_NE(out.find("Frame 1 presented at "), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir + "/settings.db"));
}
