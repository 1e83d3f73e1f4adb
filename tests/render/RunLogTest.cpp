#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/RunLog.h"
#include "support/FilesAndShell.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

using support::readAll;

struct Folder : support::TempDir {
    Folder() : support::TempDir("tangrelle-runlog") {}
    std::string file() const { return TempDir::file(sdl::RunLog::FILE_NAME); }
};

// Without --debug: nothing of the log on standard output, the lines in the data folder's file
// (also those written before the folder was known); output lines on both.
TEST(RunLog, PlainRunKeepsTheLogInTheDataFolder) {
    Folder folder;
    ::testing::internal::CaptureStdout();
    {
        sdl::RunLog log(false);
        log.write("before the folder");
        log.openFile(folder.path());
        log.write("PLAY");
        log.output("4:15,0,2:99,2,2,99");
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "4:15,0,2:99,2,2,99\n");
    EXPECT_EQ(readAll(folder.file()), "before the folder\nPLAY\n4:15,0,2:99,2,2,99\n");
}

TEST(RunLog, DebugRunWritesEverythingToStandardOutputOnly) {
    Folder folder;
    ::testing::internal::CaptureStdout();
    {
        sdl::RunLog log(true);
        log.openFile(folder.path());
        log.write("PLAY");
        log.output("A0");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "PLAY\nA0\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
}

// The file never grows past its cap: neither over one long run nor over many runs that add
// to it.
TEST(RunLog, FileStartsAfreshPastItsCap) {
    Folder folder;
    const std::string line(999, 'x');   // 1000 bytes with its newline
    const auto lines = static_cast<int>(sdl::RunLog::MAX_BYTES / 1000);
    for (int run = 0; run < 3; ++run) {
        sdl::RunLog log(false);
        log.openFile(folder.path());
        for (int i = 0; i < lines; ++i) log.write(line);
        log.write("run " + std::to_string(run) + " ends");
        EXPECT_LE(std::filesystem::file_size(folder.file()), sdl::RunLog::MAX_BYTES) << run;
    }
    const std::string last = readAll(folder.file());
    EXPECT_NE(last.find("run 2 ends"), std::string::npos);
    // Each run's end line is kept (a newer run does not wipe a small file).
    sdl::RunLog log(false);
    log.openFile(folder.path());
    log.write("short run");
    EXPECT_NE(readAll(folder.file()).find("run 2 ends\nshort run\n"), std::string::npos);
}

}  // namespace
}  // namespace tangrelle
