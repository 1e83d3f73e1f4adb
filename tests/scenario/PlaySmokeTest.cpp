/*
 * Places every piece of category 0, stage 1 and expects the result panel and a stored clear, with
 * stage 0 still uncleared.
 */
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

TEST(PlaySmoke, StageOneTwoClearsBySolution) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    EXPECT_FALSE(m.fadeShown());
    for (int p = 0; p < m.pieceCount(); ++p) d.placePiece(p);
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_EQ(d.game->store.getString(scoreKey(0), "").substr(0, 3), "0,1");
}

}  // namespace
}  // namespace tangrelle::scenario
