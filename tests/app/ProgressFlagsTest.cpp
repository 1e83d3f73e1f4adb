// --export-progress and --import-progress through the real binary, between two fresh data
// folders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/SqliteStore.h"
#include "rules/Const.h"
#include "storage/ProgressTransfer.h"
#include "support/ServiceDoubles.h"
#include "support/FilesAndShell.h"
#include "support/TempDir.h"

namespace tangrelle {
namespace {

using support::readAll;

// What one run of the game left behind: its exit code and both output streams. The code is -1 when
// the run did not end with a normal exit.
struct Exit {
    int code = -1;
    std::string out, err;
};

// Gives each test its own temporary folder with two data folders in it, which is kept for
// inspection when the test fails.
class ProgressFlags : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) folder.keep();
    }
    // Runs the game through the shell and waits for it. Each run overwrites the same two output
    // files, so their text is copied into the result before the next run.
    Exit game(const std::string& data, const std::string& flags) {
        const std::string out = dir + "/out.txt", err = dir + "/err.txt";
        const int status = std::system(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TANGRELLE_BINARY_DIR
                                        "/tangrelle' --data-dir '" + data + "' " + flags + " > '" + out + "' 2> '" +
                                        err + "'")
                                           .c_str());
        // WEXITSTATUS means something only after a normal exit. The -1 used otherwise matches none
        // of the codes the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(out), readAll(err)};
    }
    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and cannot be used in
    // a function that returns one.
    std::unique_ptr<SqliteStore> open(const std::string& data) {
        std::string error;
        auto store = SqliteStore::open(data, log, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // The temporary store lives until the snapshot has been read and is then released, so it is
    // not held open during the next run of the game.
    ProgressSnapshot snapshotOf(const std::string& data) { return readSnapshot(*open(data)); }
    // Drops only trailing line breaks. One inside the text stays, which lets the export test check
    // that the code is a single line.
    static std::string trimmed(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

    support::TempDir folder{"tangrelle-transfer"};
    // Members are initialised in the order they are declared, so `folder` must come before `dir`,
    // and `dir` before the two paths built from it.
    std::string dir = folder.path();
    std::string home = dir + "/desktop", other = dir + "/laptop";
    doubles::CaptureLog log;
};

TEST_F(ProgressFlags, ACodeCarriesTheProgressToAnotherFolder) {
    {
        // The enclosing block releases the store before the game is started on the same folder.
        auto store = open(home);
        initialiseProgress(*store);
        store->setString(scoreKey(0), "1,1,1,1,1,1,1,1,1,1");
        store->setInt(latestKey(0), -1);
        store->setString(scoreKey(4), "1,0,1");   // short: the rest reads as not cleared
        store->setString(Const::DATA_BONUS_HINT, "5,10");
        store->setInt(Const::DATA_HINT_COUNT, 17);
        store->setInt(Const::DATA_INIT, 2);
        store->setInt(Const::DATA_SOUND_BGM, 0);
    }
    const ProgressSnapshot mine = snapshotOf(home);

    const Exit exported = game(home, "--export-progress");
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::string code = trimmed(exported.out);
    EXPECT_EQ(code.find('\n'), std::string::npos) << "one line: " << exported.out;
    EXPECT_EQ(snapshotOf(home), mine);   // exporting changes nothing

    const Exit imported = game(other, "--import-progress '" + code + "'");
    ASSERT_EQ(imported.code, 0) << imported.err;
    // Ten clears under scoreKey(0) and two in "1,0,1" under scoreKey(4) make 12.
    EXPECT_NE(imported.out.find("imported: 12 new clears"), std::string::npos) << imported.out;
    EXPECT_EQ(snapshotOf(other), mine);
    EXPECT_EQ(open(other)->getInt(Const::DATA_CLEAR_COUNT, 0), 12);

    // The same code again adds nothing, hints included; and the way back gives the same code.
    const Exit again = game(other, "--import-progress '" + code + "'");
    ASSERT_EQ(again.code, 0) << again.err;
    // The hints read 17, not 34: importing a code twice does not add its hints up.
    EXPECT_NE(again.out.find("imported: 0 new clears, 0 new bonus stages, 17 hints"), std::string::npos) << again.out;
    const Exit back = game(other, "--export-progress");
    ASSERT_EQ(back.code, 0);
    EXPECT_EQ(trimmed(back.out), code);
}

// Gives the receiving folder progress of its own and the exporting one a different hint count, 3
// against 99, so that anything taken from a refused code would show in the snapshot.
TEST_F(ProgressFlags, ARefusedCodeExitsWith2AndChangesNothing) {
    {
        auto store = open(other);
        initialiseProgress(*store);
        store->setString(scoreKey(0), "1,1,0,0,0,0,0,0,0,0");
        store->setInt(Const::DATA_HINT_COUNT, 3);
    }
    const ProgressSnapshot before = snapshotOf(other);
    {
        auto store = open(home);
        store->setInt(Const::DATA_HINT_COUNT, 99);
    }
    const std::string good = trimmed(game(home, "--export-progress").out);
    ASSERT_FALSE(good.empty());
    std::string changed = good;
    // Picks a digit that differs from the one in place: a 7 becomes 8 and anything else becomes 7,
    // so the code is certain to change.
    changed[11] = changed[11] == '7' ? '8' : '7';   // past the magic and the version

    struct Case {
        const char* what;
        std::string code;
        const char* reason;
    };
    const Case cases[] = {
        {"one letter changed", changed, "damaged"},
        {"cut short", good.substr(0, good.size() - 5), "damaged"},
        {"empty", "", "no code"},
        {"not a code", "HELLO-WORLD", "not a Tangrelle"},
        {"foreign letters", "ABC*DEF", "characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The single quotes pass the empty code as an argument of its own and keep the shell from
        // expanding the * in ABC*DEF.
        const Exit refused = game(other, "--import-progress '" + c.code + "'");
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty()) << refused.out;
        // Compared after every case, so a change is reported under the code that caused it.
        EXPECT_EQ(snapshotOf(other), before);
    }
}

// A missing code and both flags at once exit with 2, the same as a refused code.
TEST_F(ProgressFlags, WrongUseIsAnError) {
    EXPECT_EQ(game(home, "--import-progress").code, 2);
    EXPECT_EQ(game(home, "--export-progress --import-progress X").code, 2);
    const Exit help = game(home, "--help");
    EXPECT_NE(help.out.find("--export-progress"), std::string::npos);
    EXPECT_NE(help.out.find("--import-progress CODE"), std::string::npos);
}

}  // namespace
}  // namespace tangrelle
