// The real game binary while its data folder is taken away or held by another copy: every
// clear the game showed ends up in settings.db, or the game says that it could not.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/SqliteStore.h"
#include "support/ServiceDoubles.h"
#include "support/FilesAndShell.h"
#include "support/TempDir.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle {
namespace {

using support::readAll;
using support::runShell;

namespace fs = std::filesystem;

// Stages 2 to 9 of level 1 cleared one after another (started with --stage 1-2).
std::string eightClears() {
    std::string script = "wait 0.5\nexpect-scene GameScene\n";
    for (int i = 0; i < 8; ++i)
        script += "wait 2.5\nplace-all\nwait-node RES_NEXT 10\nwait 1\ntap-node RES_NEXT\nwait 1.5\n";
    return script + "quit\n";
}
constexpr const char* EIGHT_CLEARED = "0,1,1,1,1,1,1,1,1,0";

class DataFolder : public ::testing::Test {
protected:
    support::TempDir temp{"tangrelle-folder"};
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        data = dir + "/data";
        std::ofstream(dir + "/clears.txt") << eightClears();
    }
    void TearDown() override {
        if (HasFailure()) temp.keep();
    }

    // The game's command line playing the eight clears; its log goes to standard output.
    std::string game() const {
        return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TANGRELLE_BINARY_DIR "/tangrelle' --debug --data-dir '" +
               data + "' --seed 11 --ads off --stage 1-2 --script '" + dir + "/clears.txt'";
    }
    // Plays the eight clears and runs `action` in the shell once the game has shown the
    // `after`th clear (the game goes on meanwhile); the game's output goes to game.log.
    // Returns the game's exit code.
    int playAndAct(int after, const std::string& action) {
        const std::string script =
            "{ " + game() + "; echo \"exit $?\"; } 2>&1 | { n=0; while IFS= read -r line; do\n"
            "  printf '%s\\n' \"$line\" >> '" + dir + "/game.log'\n"
            "  case \"$line\" in *ゴール*) n=$((n+1)); if [ $n -eq " + std::to_string(after) + " ]; then " +
            action + "; fi;; esac\n"
            "  case \"$line\" in 'exit '*) exit \"${line#exit }\";; esac\n"
            "done; exit 99; }\n";
        std::ofstream(dir + "/play.sh") << script;
        return runShell("sh '" + dir + "/play.sh'");
    }
    std::string log() const { return readAll(dir + "/game.log"); }
    // The running game's process id, in the shell (for holding it still with SIGSTOP while an
    // action changes the folder under it, so that the game cannot write between two steps).
    std::string gamePid() const { return "$(pgrep -f -- '--stage 1-2 --script " + dir + "/clears.txt')"; }

    std::string dir, data;
};

// What settings.db in the data folder holds, read by a store of the test's own.
struct Stored {
    std::string clears;
    int32_t count;
};
Stored storedProgress(const std::string& data) {
    doubles::CaptureLog log;
    std::string error;
    auto store = SqliteStore::open(data, log, error);
    if (!store) return {"cannot open: " + error, -1};
    return {store->getString(scoreKey(0), ""), store->getInt(Const::DATA_CLEAR_COUNT, -1)};
}

// The data folder removed while the game runs: the game makes it again at its next write
// with all it held, and no clear is lost.
TEST_F(DataFolder, RemovedWhileTheGameRunsKeepsEveryClear) {
    ASSERT_EQ(playAndAct(2, "rm -rf '" + data + "'"), 0) << log();
    EXPECT_NE(log().find("was removed while the game ran; made it again"), std::string::npos) << log();
    const Stored stored = storedProgress(data);
    EXPECT_EQ(stored.clears, EIGHT_CLEARED);
    EXPECT_EQ(stored.count, 8);
}

// A folder that cannot be made again (a file took its place): the game tells the player,
// goes on, and at quit says that the progress could not be saved, with exit code 1.
TEST_F(DataFolder, ProgressThatCannotBeSavedAtQuitIsSaidAndExitsWithOne) {
    // Held still meanwhile: a write between the removal and the file would make the folder again.
    const std::string pid = gamePid();
    EXPECT_EQ(playAndAct(1, "kill -STOP " + pid + "; rm -rf '" + data + "'; echo in-the-way > '" + data +
                                "'; kill -CONT " + pid),
              1)
        << log();
    EXPECT_NE(log().find("cannot write now; keeping the changes in memory"), std::string::npos) << log();
    EXPECT_NE(log().find("tangrelle: progress could not be saved at quit"), std::string::npos) << log();
    EXPECT_EQ(readAll(data), "in-the-way\n");
}

// A folder named .lock is a lock like the file: the first copy plays, a second one started
// meanwhile is refused (exit 1, saying why) and writes nothing.
TEST_F(DataFolder, ALockThatIsAFolderStillRefusesTheSecondCopy) {
    fs::create_directories(data + "/.lock");
    const std::string second =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TANGRELLE_BINARY_DIR "/tangrelle' --data-dir '" + data +
        "' --stage 1-5 --frames 5 > '" + dir + "/second.log' 2>&1; echo $? > '" + dir + "/second.code'";
    ASSERT_EQ(playAndAct(1, second), 0) << log();
    EXPECT_EQ(readAll(dir + "/second.code"), "1\n");
    EXPECT_NE(readAll(dir + "/second.log").find("already running with the data folder"), std::string::npos)
        << readAll(dir + "/second.log");
    const Stored stored = storedProgress(data);
    EXPECT_EQ(stored.clears, EIGHT_CLEARED);
    EXPECT_EQ(stored.count, 8);
}

// The lock file deleted while the first copy runs lets a second one start; the first says
// so at its next write and goes on saving, and the clears of both copies add up.
TEST_F(DataFolder, ADeletedLockLetsBothCopiesSaveEveryClear) {
    // The first copy takes a deleted lock again at its next write (and a copy started after
    // that is rightly refused), so it is held still until the second copy has the lock and
    // has opened its window (it logs "Video:"); the second's script starts with a long wait
    // so that it still holds the lock at the first copy's next write.
    std::ofstream(dir + "/second.txt") << "wait 30\n" << eightClears();
    const std::string first = gamePid();
    const std::string second =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TANGRELLE_BINARY_DIR "/tangrelle' --debug --data-dir '" + data +
        "' --seed 11 --ads off --stage 2-1 --script '" + dir + "/second.txt' > '" + dir + "/second.log' 2>&1; echo $? > '" +
        dir + "/second.code'";
    const std::string action = "kill -STOP " + first + "; rm '" + data + "/.lock'; { " + second +
                               "; } & i=0; while [ $i -lt 500 ] && ! grep -q 'Video:' '" + dir +
                               "/second.log' 2>/dev/null; do sleep 0.02; i=$((i+1)); done; kill -CONT " + first +
                               "; wait";
    ASSERT_EQ(playAndAct(1, action), 0) << log();
    EXPECT_EQ(readAll(dir + "/second.code"), "0\n") << readAll(dir + "/second.log");
    EXPECT_NE(log().find("another copy of the game took it"), std::string::npos) << log();
    doubles::CaptureLog storeLog;
    std::string error;
    auto store = SqliteStore::open(data, storeLog, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->getString(scoreKey(0), ""), EIGHT_CLEARED);
    EXPECT_EQ(store->getString(scoreKey(1), ""), "1,1,1,1,1,1,1,1,0,0");
    EXPECT_EQ(store->getInt(Const::DATA_CLEAR_COUNT, -1), 16);
}

}  // namespace
}  // namespace tangrelle
