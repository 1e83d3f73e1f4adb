// A whole session of the real game binary: pointer events go through SDL's event queue,
// the progress through the SQLite store on disk, across two starts of the program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ScriptPlayer.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SqliteStore.h"
#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "support/ServiceDoubles.h"
#include "support/FilesAndShell.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

using support::readAll;
using support::runShell;

namespace fs = std::filesystem;

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        data = dir + "/data";
    }
    void TearDown() override {
        if (HasFailure()) folder.keep();   // to look at what the game wrote
    }

    // Plays `script` in the game binary `binary` on the shared data folder, with `flags`
    // added to the command line.
    int play(const std::string& name, const std::string& script, const std::string& flags = "",
             const std::string& binary = TANGRELLE_BINARY_DIR "/tangrelle") {
        const std::string file = dir + "/" + name + ".txt";
        std::ofstream(file) << script;
        return runShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + binary + "' --data-dir '" + data +
                   "' --seed 11 " + flags + " --script '" + file + "' > '" + dir + "/" + name + ".log' 2>&1");
    }
    std::string log(const std::string& name) { return readAll(dir + "/" + name + ".log"); }

    support::TempDir folder{"tangrelle-session"};
    std::string dir = folder.path(), data;
};

// First start on a fresh data folder: the start button leads into the first stage and its
// tutorial; its result offers stage 2, which is cleared by dragging its solution; then the
// next stage, and home.
constexpr const char* FIRST_RUN = R"(
wait 0.6
expect-scene TitleScene
tap-node CATEGORY
wait 0.5
expect-scene GameScene
wait 2.5
# the tutorial: drop, two texts, drop, tap to turn and drop, two texts
place 0
wait 0.4
tap-node TUTO_NEXT
wait 0.3
tap-node TUTO_NEXT
wait 0.5
place 1
wait 0.4
place 2
wait 3
tap-node TUTO_NEXT
wait 0.3
tap-node TUTO_NEXT
wait-node RES_NEXT 10
wait 2
tap-node RES_NEXT
wait 5
# stage 2 of level 1
place-all
wait-node RES_NEXT 10
wait 2
tap-node RES_NEXT
wait 5
tap-node HOME
wait 1.5
expect-scene TitleScene
quit
)";

// Second start: the title opens the level list now that the tutorial is done, and the
// stage grid of level 1.
constexpr const char* SECOND_RUN = R"(
wait 0.6
expect-scene TitleScene
tap-node CATEGORY
wait 0.8
tap-node level0
wait 0.8
shot {DIR}/grid.png
quit
)";

TEST_F(Session, ProgressSurvivesARestart) {
    ASSERT_EQ(play("first", FIRST_RUN), 0) << log("first");
    // The game's log is kept in the data folder; the second run adds to it.
    const std::string firstLog = readAll(data + "/tangrelle.log");

    std::string second = SECOND_RUN;
    second.replace(second.find("{DIR}"), 5, dir);
    ASSERT_EQ(play("second", second), 0) << log("second");
    EXPECT_TRUE(fs::exists(dir + "/grid.png"));

    doubles::CaptureLog storeLog;
    std::string error;
    auto store = SqliteStore::open(data, storeLog, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->getString(scoreKey(0), ""), "1,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(store->getInt(latestKey(0), -9), 2);
    EXPECT_EQ(store->getInt(Const::DATA_INIT, 0), 2);
    EXPECT_EQ(store->getInt(Const::DATA_CLEAR_COUNT, -1), 2);   // counted by the second title
    EXPECT_EQ(store->getInt(Const::DATA_GETAD, -1), 0);         // the return home was consumed
    EXPECT_EQ(store->getString(scoreKey(1), ""), "0,0,0,0,0,0,0,0,0,0");
    // The share picture was copied once, from the data made at build time.
    EXPECT_EQ(store->getInt(Const::DATA_MOVE_PNG, 0), 1);
    const std::string icon = readAll(data + "/icon.png");
    EXPECT_FALSE(icon.empty());
    EXPECT_EQ(icon, readAll(TANGRELLE_BINARY_DIR "/assets-overlay/icon.png"));
    // The first run asked for the banner; the return home did not ask again.
    size_t banners = 0;
    for (size_t at = firstLog.find("banner requested"); at != std::string::npos;
         at = firstLog.find("banner requested", at + 1))
        ++banners;
    EXPECT_EQ(banners, 1u) << firstLog;
}

TEST_F(Session, ABadScriptIsRefusedWithItsLine) {
    // An unknown verb, a missing or non-numeric coordinate, and points that no window holds
    // (they would overflow the integer pixel position of the pointer event).
    const char* const badLines[] = {"fly 1 2", "tap 5", "drag 12 abc", "tap 1e30 0",
                                    "press 0 -10001", "release 3e9 -3e9"};
    for (const char* line : badLines) {
        EXPECT_EQ(play("bad", std::string("wait 0.1\n") + line + "\nquit\n"), 2) << line;
        EXPECT_NE(log("bad").find("bad.txt:2"), std::string::npos) << line << ": " << log("bad");
    }
    // The farthest points still allowed play through.
    EXPECT_EQ(play("far", "wait 0.1\ntap 10000 -10000\npress -10000 10000\nrelease 0 0\nquit\n"), 0)
        << log("far");
    // A script whose expectation fails ends the game with a failure.
    EXPECT_EQ(play("wrong", "wait 0.2\nexpect-scene GameScene\n"), 1);
    EXPECT_NE(log("wrong").find("the screen is TitleScene"), std::string::npos) << log("wrong");
}

// --stage opens the play screen on the stage it names: counted from 1 on the command line,
// from 0 in the store, the table's first and last stages included. --scene keeps the
// screen it names and still stores the choice.
TEST_F(Session, TheStageOnTheCommandLineIsTheOneChosen) {
    const struct {
        const char* flags;
        const char* scene;
        int catNo, stageNo;
    } cases[] = {
        {"--stage 1-1", "GameScene", 0, 0},
        {"--stage 5-12", "GameScene", 4, 11},
        {"--stage 12-60", "GameScene", 11, 59},
        {"--scene title --stage 3-7", "TitleScene", 2, 6},
    };
    for (const auto& c : cases) {
        const std::string script = std::string("wait 0.3\nexpect-scene ") + c.scene + "\nquit\n";
        ASSERT_EQ(play("stage", script, c.flags), 0) << c.flags << ": " << log("stage");
        doubles::CaptureLog storeLog;
        std::string error;
        auto store = SqliteStore::open(data, storeLog, error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->getInt(Const::DATA_SEL_CATEGORY, -1), c.catNo) << c.flags;
        EXPECT_EQ(store->getInt(Const::DATA_SEL_STAGE, -1), c.stageNo) << c.flags;
    }
}

// A second copy of the game on the same data folder says so and stops, writing nothing.
TEST_F(Session, ASecondCopyOnTheSameFolderIsRefused) {
    ASSERT_EQ(play("setup", "wait 0.2\n"), 0) << log("setup");
    DataFolderLock running;  // stands for the first copy, still playing
    std::string error;
    ASSERT_EQ(running.acquire(data, error), DataFolderLock::Result::Locked) << error;
    EXPECT_EQ(play("second", "wait 0.2\n"), 1);
    EXPECT_NE(log("second").find("already running with the data folder " + data), std::string::npos)
        << log("second");
    EXPECT_EQ(log("second").find("PLAY"), std::string::npos);  // nothing started
}

// A wait far beyond any run is held, not overflowed: the run ends at the script's frame
// limit, as a long wait does.
TEST_F(Session, AHugeWaitIsHeldAtTheLimit) {
    EXPECT_EQ(ScriptPlayer::framesFor(1e20f), ScriptPlayer::MAX_WAIT_FRAMES);
    EXPECT_EQ(ScriptPlayer::framesFor(1.0f), 60);
    EXPECT_EQ(ScriptPlayer::framesFor(0.0f), 0);
}

// A disk that is full when the game starts, freed while it runs: the game starts (the folder
// is not "not writable"), leaves no probe file, opens the stage chosen on the command line,
// and writes the first-run setup and that choice once there is room. Runs in a private
// mount namespace on a 1 MB tmpfs, so only as root; skipped elsewhere.
TEST_F(Session, AFullDiskAtStartIsNoReasonToStop) {
    if (geteuid() != 0 || runShell("unshare -m true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and mount namespaces";
    const std::string script = dir + "/long.txt";
    std::ofstream(script) << "wait 40\nquit\n";
    // --debug: the log on standard output, since the full disk holds no log file either.
    const std::string mnt = dir + "/full";
    fs::create_directories(mnt);
    const std::string shell =
        "set -e; mount -t tmpfs -o size=1m tmpfs '" + mnt + "'; mkdir '" + mnt + "/data';"
        "dd if=/dev/zero of='" + mnt + "/fill' bs=4k >/dev/null 2>&1 || true;"
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TANGRELLE_BINARY_DIR "/tangrelle' --data-dir '" +
        mnt + "/data' --debug --stage 3-5 --script '" + script + "' > '" + dir + "/full.log' 2>&1 & pid=$!;"
        "for i in $(seq 200); do grep -q 'cannot write now' '" + dir + "/full.log' && break; sleep 0.05; done;"
        "ls -a '" + mnt + "/data' > '" + dir + "/files.txt';"
        "rm '" + mnt + "/fill'; wait $pid; code=$?;"
        "cp '" + mnt + "/data/settings.db' '" + dir + "/settings.db'; exit $code";
    std::ofstream(dir + "/full.sh") << shell << "\n";
    ASSERT_EQ(runShell("unshare -m sh '" + dir + "/full.sh'"), 0) << log("full");
    const std::string output = log("full");
    EXPECT_NE(output.find("cannot write now"), std::string::npos) << output;
    EXPECT_EQ(output.find("not writable"), std::string::npos) << output;
    EXPECT_EQ(readAll(dir + "/files.txt").find(".write-test"), std::string::npos);

    fs::create_directories(dir + "/copy");
    fs::rename(dir + "/settings.db", dir + "/copy/settings.db");
    doubles::CaptureLog storeLog;
    std::string error;
    auto store = SqliteStore::open(dir + "/copy", storeLog, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->getInt(Const::DATA_SEL_CATEGORY, -1), 2);
    EXPECT_EQ(store->getInt(Const::DATA_SEL_STAGE, -1), 4);
    EXPECT_EQ(store->getInt(Const::DATA_INIT, 0), 1);
    EXPECT_EQ(store->getString(scoreKey(11), ""), joinIntList(std::vector<int>(60, 0)));
}

}  // namespace
}  // namespace tangrelle
