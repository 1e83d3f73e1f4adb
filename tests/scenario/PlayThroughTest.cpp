// Every stage of the built-in table played from its tray to a clear with its stored solution.
#include "PlayDriver.h"
#include "rules/ListFormats.h"

namespace tangrelle::scenario {
namespace {

TEST(PlayThrough, EveryStageClearsWithItsSolution) {
    int played = 0;
    for (int cat = 0; cat < Const::CATEGORY_COUNT; ++cat) {
        // One driver serves the whole category, so clears pile up in one store from stage to
        // stage.
        PlayDriver d(100 + static_cast<uint64_t>(cat));
        initialiseProgress(d.game->store);
        for (int stage = 0; stage < Const::retMondaiCount(cat); ++stage) {
            if (cat == 0 && stage == 0) continue;  // the tutorial has its own test
            if (MondaiConst::retStageInfo(cat, stage).empty()) continue;
            chooseStage(d.game->store, cat, stage);
            d.game->start("GameScene");
            d.game->runFor(PlayDriver::INTRO);
            GameMgr& m = d.mgr();
            // In categories 6 to 9 one hint is used without any input; the extra 0.5 s gives it
            // time before the count and the fade are checked.
            const bool freeHint = cat >= 6 && cat <= 9;
            if (freeHint) d.game->runFor(0.5f);
            ASSERT_EQ(m.useHintCount, freeHint ? 1 : 0) << cat << "-" << stage;
            ASSERT_FALSE(m.fadeShown()) << cat << "-" << stage;
            d.placeRemaining();
            // A fatal assertion inside placeRemaining only leaves that helper, so the test has to
            // stop itself here and name the stage.
            if (::testing::Test::HasFatalFailure()) FAIL() << "stage " << cat << "-" << stage;
            const std::vector<int> codes = parseIntList(d.game->store.getString(scoreKey(cat), ""));
            ASSERT_EQ(static_cast<int>(codes.size()), Const::retMondaiCount(cat));
            EXPECT_EQ(codes[static_cast<size_t>(stage)], 1) << "stage " << cat << "-" << stage;
            const bool last = stage == Const::retMondaiCount(cat) - 1;
            // With 10 stages, clearing stage 8 stores 9 and clearing stage 9 stores -1; the
            // default -9 matches neither, so a missing key fails.
            EXPECT_EQ(d.game->store.getInt(latestKey(cat), -9), last ? -1 : stage + 1)
                << "stage " << cat << "-" << stage;
            EXPECT_FALSE(d.game->store.has(Const::DATA_DEF_PANEL_INFO));
            EXPECT_TRUE(m.fadeShown());  // the result presentation has taken over
            ++played;
        }
    }
    // Skipped stages assert nothing, so an empty table would otherwise pass.
    EXPECT_GT(played, 0);
    std::printf("stages played through: %d\n", played);
}

}  // namespace
}  // namespace tangrelle::scenario
