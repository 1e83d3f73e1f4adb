#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tangrelle {
namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Runs the stage tool through the shell; standard error is dropped unless asked for.
ToolRun tool(const std::string& args, bool withErrors = false) {
    const std::string cmd = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle-stages " + args +
                            (withErrors ? " 2>&1" : " 2>/dev/null");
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

}  // namespace
}  // namespace tangrelle
