#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tangrelle {
namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Runs a shell command; standard error is dropped unless asked for.
ToolRun shell(const std::string& command, bool withErrors = false) {
    const std::string cmd = command + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(cmd.c_str(), "r");
    ToolRun r{-1, {}};
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string TOOL = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle-stages";

// Runs the stage tool with `args` (which may go on with a pipe into more commands).
ToolRun tool(const std::string& args, bool withErrors = false) { return shell(TOOL + " " + args, withErrors); }

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

TEST(StagesTool, TheBuiltInTableChecksClean) {
    const ToolRun r = tool("dump | " + std::string(TANGRELLE_BINARY_DIR) + "/tangrelle-stages check");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "750 valid stages\n");
    EXPECT_EQ(tool("dups --from 1").out, "");
}

TEST(StagesTool, GenerateIsTheSameWhateverTheJobsAndPassesCheck) {
    const ToolRun one = tool("generate --width 7 --around 3 --blank 2 --count 40 --seed 9 --jobs 1");
    const ToolRun four = tool("generate --width 7 --around 3 --blank 2 --count 40 --seed 9 --jobs 4");
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out, four.out);
    EXPECT_NE(one.out, tool("generate --width 7 --around 3 --blank 2 --count 40 --seed 10").out);
    const ToolRun filtered = tool("generate --width 6 --count 30 --seed 2 --pieces 6-6 --holes 2-2 --around 2");
    ASSERT_EQ(filtered.status, 0);
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = filtered.out.find('\n', at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 30u);
    const ToolRun checked = tool("generate --width 8 --count 100 --seed 1 | " + std::string(TANGRELLE_BINARY_DIR) +
                             "/tangrelle-stages check");
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "100 valid stages\n");
}

// Every width generate takes gives strings that check and solve take, and the widths they
// refuse are refused by generate too.
TEST(StagesTool, GenerateCheckAndSolveShareOneWidthRange) {
    for (int width = 4; width <= 8; ++width) {
        SCOPED_TRACE(width);
        const ToolRun made = tool("generate --width " + std::to_string(width) + " --count 20 --seed 3");
        ASSERT_EQ(made.status, 0);
        const std::string file = writeFile("width.txt", made.out);
        EXPECT_EQ(tool("check " + file).out, "20 valid stages\n");
        const std::string first = made.out.substr(0, made.out.find('\n'));
        EXPECT_EQ(tool("solve " + first).status, 0) << first;
    }
    for (const char* width : {"3", "9", "0"}) {
        const ToolRun r = tool(std::string("generate --count 1 --width ") + width, true);
        EXPECT_EQ(r.status, 2) << width;
        EXPECT_NE(r.out.find("is outside 4..8"), std::string::npos) << r.out;
    }
    EXPECT_EQ(tool("solve 3:1,2:0,0,99,99,99,1,98,98,1").status, 2);
}

// Settings the board cannot hold are refused at once (exit 2, saying which flag and why)
// instead of running for hours; the largest settings that fit are taken.
TEST(StagesTool, GenerateSettingsAreBoundedByTheBoard) {
    struct Case { const char* args; const char* says; };
    const Case refused[] = {
        {"--around 1000", "--around 1000: a 6x6 board holds at most 34 edge obstacles"},
        {"--width 4 --around 15", "holds at most 14 edge obstacles with --blank 0"},
        {"--width 4 --around 11 --blank 4", "holds at most 10 edge obstacles with --blank 4"},
        {"--width 8 --blank 37", "--blank 37 exceeds the 36 inner cells of a 8x8 board"},
        {"--one 12", "--one 12: the search adds at most 11 panels"},
        {"--one 1000000", "--one 1000000"},
        {"--around 99999999999", "--around 99999999999: a 6x6 board holds at most 34"},
        {"--width 4 --pieces 9-11", "no stage on a 4x4 board has 9 pieces (at most 8)"},
        {"--pieces 12-20", "no stage on a 6x6 board has 12 pieces (at most 11)"},
        {"--pieces 0-1", "every stage has 2..11 pieces"},
        {"--around 2 --blank 1 --holes 4-9", "--holes: 4 holes need at least that many obstacles"},
    };
    for (const Case& c : refused) {
        const ToolRun r = tool(std::string("generate --count 1 ") + c.args, true);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << " -> " << r.out;
    }
    // At the bounds: runs that may or may not find a stage, but never a refusal.
    const char* accepted[] = {
        "--width 4 --around 14",          "--width 4 --around 10 --blank 4", "--width 8 --around 62",
        "--width 8 --around 26 --blank 36", "--one 11",                      "--width 4 --pieces 8-8",
        "--around 3 --blank 1 --holes 4-4",
    };
    for (const char* args : accepted) {
        const ToolRun r = tool(std::string("generate --count 1 --max-runs 200 ") + args, true);
        EXPECT_NE(r.status, 2) << args << " -> " << r.out;
    }
}

// The largest values the help names are taken, and one beyond is refused as out of range
// (not as "not a whole number").
TEST(StagesTool, TheWholeDocumentedRangeOfEachNumberIsTaken) {
    const std::string stage = "4:9,2,0,0,0:4,99,0,0,99,0,0,99,2,99,99,1,99,3,99,1";
    const char* accepted[] = {
        "generate --count 1 --seed 9223372036854775807",
        "generate --count 1 --max-runs 9223372036854775807",
        "generate --count 1 --seed 0 --jobs 256",
        "generate --count 0 --seed 00000000000000000000009223372036854775807",
    };
    for (const char* args : accepted) {
        const ToolRun r = tool(args, true);
        EXPECT_EQ(r.status, 0) << args << " -> " << r.out;
    }
    EXPECT_EQ(tool("solve " + stage + " --limit 9223372036854775807").status, 0);
    EXPECT_EQ(shell("echo " + stage + " | " + TOOL + " rate --limit 9223372036854775807").status, 0);
    struct Case { std::string args; const char* says; };
    const Case refused[] = {
        {"generate --seed 9223372036854775808", "--seed: 9223372036854775808 is outside 0..9223372036854775807"},
        {"generate --max-runs 9223372036854775808", "--max-runs: 9223372036854775808 is outside 1.."},
        {"generate --max-runs 0", "--max-runs: 0 is outside 1..9223372036854775807"},
        {"generate --seed -1", "--seed: -1 is outside 0.."},
        {"generate --seed 18446744073709551616", "is outside 0..9223372036854775807"},
        {"generate --seed +5", "--seed: \"+5\" is not a whole number"},
        {"generate --seed 12abc", "--seed: \"12abc\" is not a whole number"},
        {"generate --jobs 257", "--jobs: 257 is outside 1..256"},
        {"solve " + stage + " --limit 9223372036854775808", "--limit: 9223372036854775808 is outside"},
    };
    for (const Case& c : refused) {
        const ToolRun r = tool(c.args, true);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << " -> " << r.out;
    }
}

TEST(StagesTool, BadInputGetsAMessageAndAnExitCode) {
    struct Case { const char* args; int status; const char* says; };
    const Case cases[] = {
        {"check /nonexistent/file", 2, "cannot open"},
        {"solve 4:1,1", 2, "expected 3 fields"},
        {"solve 9:1,1:1", 2, "outside 4..8"},
        {"solve", 2, "expected one stage string"},
        {"generate --width 12", 2, "--width: 12 is outside"},
        {"generate --width 4 --blank 5", 2, "exceeds the 4 inner cells"},
        {"generate --count x", 2, "not a whole number"},
        {"generate --pieces 5-3", 2, "not MIN-MAX"},
        {"generate --bogus 1", 2, "unknown option --bogus"},
        {"frobnicate", 2, "unknown command"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args, true);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << " -> " << r.out;
    }
    const std::string file = ::testing::TempDir() + "stages_bad.txt";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("0 0 4:1,20\n1 x 4:1,1:1\n# a comment\n4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99\n", f);
    std::fclose(f);
    const ToolRun bad = tool("check " + file, true);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("line 1: expected 3 fields"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("line 2: STAGE \"x\""), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("2 of 3 stages are bad"), std::string::npos) << bad.out;
}

TEST(StagesTool, SolveCountsAndEveryCommandHasHelp) {
    const ToolRun r = tool("solve 4:9,2,0,0,0:4,99,0,0,99,0,0,99,2,99,99,1,99,3,99,1 --turning");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("solutions 16\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nodes "), std::string::npos);
    for (const char* c : {"generate", "check", "solve", "rate", "dump", "dups"}) {
        const ToolRun help = tool(std::string(c) + " --help");
        EXPECT_EQ(help.status, 0) << c;
        EXPECT_EQ(help.out.rfind(std::string("usage: tangrelle-stages ") + c, 0), 0u) << c;
    }
}

// Only stages that are given are compared: positions below --from and positions a file
// leaves out make no pairs.
TEST(StagesTool, DupsComparesOnlyStagesThatExist) {
    EXPECT_EQ(tool("dups --from 10").out, "");
    EXPECT_EQ(tool("dups --from 99 --level 4").out, "");
    // Lines that check takes: a is stage 11:0 of the built-in table; b and d are a with two
    // pieces listed the other way round (the same families); c is stage 11:1. e and f are
    // stage 4:0 and the same reordering of it, which level 5 takes as well.
    const std::string a =
        "8:14,10,12,0,18,12,14:98,6,99,99,99,5,98,99,99,6,99,5,5,5,98,4,99,6,6,99,98,5,98,4,98,99,98,1,99,99,"
        "4,4,99,0,99,1,1,1,99,98,99,0,99,1,99,98,2,99,99,0,0,99,2,2,2,99,3,99,99,98,98,99,2,99";
    const std::string b =
        "8:14,12,10,0,18,12,14:98,6,99,99,99,5,98,99,99,6,99,5,5,5,98,4,99,6,6,99,98,5,98,4,98,99,98,2,99,99,"
        "4,4,99,0,99,2,2,2,99,98,99,0,99,2,99,98,1,99,99,0,0,99,1,1,1,99,3,99,99,98,98,99,1,99";
    const std::string d =
        "8:14,10,0,12,18,12,14:98,6,99,99,99,5,98,99,99,6,99,5,5,5,98,4,99,6,6,99,98,5,98,4,98,99,98,1,99,99,"
        "4,4,99,0,99,1,1,1,99,98,99,0,99,1,99,98,3,99,99,0,0,99,3,3,3,99,2,99,99,98,98,99,3,99";
    const std::string c =
        "8:22,7,15,1,15,17,25,3:99,7,7,7,99,98,5,99,98,99,99,99,5,5,5,99,99,2,2,2,99,99,99,99,99,2,99,99,98,4,"
        "4,4,98,98,1,1,99,4,99,99,99,0,99,1,1,99,6,99,0,0,0,99,99,6,6,98,99,99,99,3,3,99,6,98";
    const std::string e = "6:22,15,3,3,3:99,1,1,1,99,98,99,1,99,99,0,99,98,99,99,0,0,0,2,2,2,99,99,99,99,99,99,3,3,3,4,4,4,99,99,99";
    const std::string f = "6:22,3,15,3,3:99,2,2,2,99,98,99,2,99,99,0,99,98,99,99,0,0,0,1,1,1,99,99,99,99,99,99,3,3,3,4,4,4,99,99,99";
    struct Case { std::string lines, args, out; };
    const Case cases[] = {
        {"11 59 " + a + "\n", "", ""},  // one stage: no pair with the 59 missing ones
        {"11 3 " + a + "\n11 40 " + b + "\n11 41 " + c + "\n", "", "11:3 = 11:40\n"},
        {"11 3 " + a + "\n11 40 " + b + "\n", "--from 4", ""},
        {"11 3 " + a + "\n11 40 " + b + "\n11 50 " + d + "\n", "--from 4", "11:40 = 11:50\n"},
        {"4 7 " + e + "\n5 7 " + f + "\n", "", ""},  // different levels
        {"4 7 " + e + "\n4 8 " + f + "\n", "", "4:7 = 4:8\n"},
    };
    for (const Case& k : cases) {
        const std::string file = writeFile("dups.txt", k.lines);
        const ToolRun r = tool("dups " + k.args + " " + file);
        EXPECT_EQ(r.status, 0) << k.lines;
        EXPECT_EQ(r.out, k.out) << k.lines << k.args;
        EXPECT_EQ(tool("dups " + k.args + " - < " + file).out, k.out) << k.lines;
    }
}

// A folder where a file of stage lines is expected is an error, not empty input.
TEST(StagesTool, AFolderIsNotAFileOfStageLines) {
    const std::string dir = ::testing::TempDir() + "stage-lines-folder";
    std::filesystem::create_directories(dir);
    for (const std::string command : {"check", "rate", "dups"}) {
        for (const std::string& folder : {dir, std::string("/proc")}) {
            const ToolRun r = tool(command + " " + folder, true);
            EXPECT_EQ(r.status, 2) << command << " " << folder;
            EXPECT_NE(r.out.find(folder + " is a folder, not a file of stage lines"), std::string::npos) << r.out;
        }
    }
}

// A line longer than any stage line ends the reading at its 1025th character (exit 2):
// nothing after it is read, and the lines before it are not taken as a clean input.
TEST(StagesTool, AnOverlongLineStopsTheReading) {
    const std::string good = "4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99";
    const std::string exact = std::string(1024 - good.size(), ' ') + good;  // 1024 characters
    std::string grid;
    for (int i = 0; i < 100000; ++i) grid += "99,";
    struct Case { const char* what; std::string text; int line; };
    const Case cases[] = {
        {"a long stage line", good + "\n4:1,1:" + grid + "99\n" + good + "\n", 2},
        {"a long comment", "#" + grid + "\n" + good + "\n", 1},
        {"a line of blanks", good + "\n\n" + std::string(5000, ' ') + "\n", 3},
        {"one character beyond the limit", " " + exact + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = writeFile("long.txt", c.text);
        const std::string says = "line " + std::to_string(c.line) + " of ";
        for (const std::string command : {"check", "rate", "dups"}) {
            const ToolRun r = tool(command + " " + file, true);
            EXPECT_EQ(r.status, 2) << command;
            EXPECT_NE(r.out.find(says), std::string::npos) << command << ": " << r.out.substr(0, 300);
            EXPECT_NE(r.out.find("is longer than 1024 characters"), std::string::npos) << r.out.substr(0, 300);
            EXPECT_EQ(r.out.find("valid stages"), std::string::npos) << r.out.substr(0, 300);
        }
    }
    // A line of exactly 1024 characters is read.
    EXPECT_EQ(tool("check " + writeFile("exact.txt", exact + "\n")).out, "1 valid stages\n");
    // The longest string that can decode is far below the limit.
    std::string longest = "0008:";
    for (int i = 0; i < 11; ++i) longest += std::string(i ? "," : "") + "0001";
    longest += ":";
    for (int i = 0; i < 64; ++i) longest += std::string(i ? "," : "") + "0099";
    ASSERT_EQ(longest.size(), 379u);
    const ToolRun decoded = shell("echo 11 0 " + longest + " | " + TOOL + " check", true);
    EXPECT_EQ(decoded.out.find("longer than"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("piece 0 (panel 1) covers no cell"), std::string::npos) << decoded.out;
}

// A 90 MB line is not read through: the reading stops at once, in little memory.
TEST(StagesTool, AHugeLineTakesLittleMemory) {
    const std::string out = ::testing::TempDir() + "huge-line.out";
    const std::string command =
        "head -c 90000000 /dev/zero | tr '\\0' '9' | " + TOOL + " check > " + out + " 2>&1";
    // The shell and its pipeline alone: rusage from wait4 holds the peak of this child and
    // of the children it waited for, not of the other tools this test program ran.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const ToolRun r = shell("cat " + out);
    EXPECT_NE(r.out.find("line 1 of standard input is longer than 1024 characters"), std::string::npos) << r.out;
    EXPECT_LT(usage.ru_maxrss, 80 * 1024) << "kilobytes at the peak";
}

// Input without end, or that cannot be read, gets a message and exit 2 from every command
// that reads stage lines: never a run forever, never an uncaught exception.
TEST(StagesTool, EndlessAndUnreadableInputExitWithTwo) {
    const std::string link = ::testing::TempDir() + "zero-link";
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/dev/zero", link);
    struct Case { std::string input; const char* says; };
    const Case cases[] = {
        {"/dev/zero", "line 1 of /dev/zero is longer than 1024 characters"},
        {link, "is longer than 1024 characters"},
        {"- < /dev/zero", "line 1 of standard input is longer than 1024 characters"},
        {"/proc/self/mem", "cannot read /proc/self/mem: "},
    };
    for (const Case& c : cases) {
        for (const std::string command : {"check", "rate", "dups"}) {
            // `timeout` turns a tool that never ends into a failure (status 124).
            const ToolRun r = shell("timeout 20 " + TOOL + " " + command + " " + c.input, true);
            EXPECT_EQ(r.status, 2) << command << " " << c.input << ": " << r.out.substr(0, 300);
            EXPECT_NE(r.out.find(c.says), std::string::npos) << command << " " << c.input << ": " << r.out.substr(0, 300);
        }
    }
}

// Every command takes only what `check` takes: a line or string that check refuses is
// refused by dups, rate and solve as well, with check's message.
TEST(StagesTool, EveryCommandRefusesWhatCheckRefuses) {
    struct Case { const char* what; std::string line; const char* says; };
    const Case cases[] = {
        {"a NUL in the pieces field", std::string("1 0 4:11,2\0,0:2,99", 18), "\"2\\x00\" is not a decimal number"},
        {"a piece off its panel's shape", "1 0 4:1,20,1:1,1,99,99,1,99,0,99,1,99,99,99,99,2,2,99", ""},
        {"the width of another level", "11 0 4:1,20,1:1,1,99,99,1,99,0,0,1,99,99,99,99,2,2,99", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = writeFile("refused.txt", c.line + "\n");
        const ToolRun checked = tool("check " + file, true);
        ASSERT_EQ(checked.status, 1) << checked.out;
        const std::string message = checked.out.substr(0, checked.out.find('\n'));
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        for (const std::string command : {"dups", "rate"}) {
            const ToolRun r = tool(command + " " + file, true);
            EXPECT_EQ(r.status, 1) << command << ": " << r.out;
            EXPECT_NE(r.out.find(message), std::string::npos) << command << ": " << r.out;
        }
    }
    // solve searches only a string that check takes as a bare line.
    const std::string offShape = "4:1,20,1:1,1,99,99,1,99,0,99,1,99,99,99,99,2,2,99";
    const ToolRun refused = shell("echo " + offShape + " | " + TOOL + " check", true);
    ASSERT_EQ(refused.status, 1) << refused.out;
    const ToolRun solved = tool("solve " + offShape, true);
    EXPECT_EQ(solved.status, 2) << solved.out;
    EXPECT_EQ(solved.out.find("solutions"), std::string::npos) << solved.out;
    EXPECT_NE(refused.out.find(solved.out.substr(solved.out.find(' ') + 1, 30)), std::string::npos)
        << refused.out << " / " << solved.out;
}

// Control bytes of the input (NUL included) are escaped in messages.
TEST(StagesTool, ControlBytesInMessagesAreEscaped) {
    const std::string file = writeFile("control.txt", std::string("4:1\0,20:1\n4:1\x1b[2J,2:1\n0 0 4:7\x7f,2:1\n", 36));
    const ToolRun r = tool("check " + file, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("item 1 \"1\\x00\" is not a decimal number"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("item 1 \"1\\x1B[2J\" is not"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("item 1 \"7\\x7F\" is not"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\0'), std::string::npos);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    const ToolRun rated = tool("rate " + file, true);
    EXPECT_NE(rated.out.find("\\x00"), std::string::npos) << rated.out;
    EXPECT_EQ(rated.out.find('\0'), std::string::npos);
    const ToolRun arg = tool("generate --seed $(printf '1\\033x')", true);
    EXPECT_NE(arg.out.find("\"1\\x1Bx\" is not a whole number"), std::string::npos) << arg.out;
}

// Without --limit a search stops at the default node limit and says LIMITED; --limit sets
// another limit, and the ratings the stage recipe asks for are unchanged.
TEST(StagesTool, SolveAndRateStopAtANodeLimit) {
    // A level-12 stage whose count takes 1.76e9 nodes, far more than the default limit.
    const std::string big =
        "8:2,20,7,9,0,16,6,0,20,0,15:8,8,99,6,99,99,99,99,8,99,6,6,99,10,10,10,8,99,6,99,99,10,99,99,99,99,99,2,"
        "2,99,5,5,99,1,1,99,2,2,99,5,99,1,99,0,99,99,99,5,99,1,99,0,99,3,3,99,4,99,9,99,3,3,99,7";
    const ToolRun solved = tool("solve " + big + " --turning");
    EXPECT_EQ(solved.status, 0);
    EXPECT_NE(solved.out.find(" LIMITED (the node limit of 200000000 ended the search"), std::string::npos)
        << solved.out;
    EXPECT_NE(solved.out.find("nodes 200000001\n"), std::string::npos) << solved.out;
    const ToolRun small = shell("echo 11 0 " + big + " | " + TOOL + " rate --limit 1000");
    EXPECT_EQ(small.out.substr(small.out.find(' ') + 1, 7), "1001 1 ") << small.out;
    // A stage that finishes well inside the limit is not LIMITED.
    const ToolRun done = tool("dump | head -1 | " + TOOL + " rate");
    EXPECT_EQ(done.out, "1 153 0 0 0 4:15,0,2:99,2,2,99,1,99,99,99,99,0,0,0,99,0,99,99\n");
}

}  // namespace
}  // namespace tangrelle
