// Undo, refresh, hints with their counter, badge and video offer, and the stored hint board.
#include "PlayDriver.h"
#include "rules/ListFormats.h"

namespace tangrelle::scenario {
namespace {

// Level 1, stage 9: "4:9,0,2,2:3,99,99,2,3,99,99,2,99,0,0,99,0,0,99,1"
//   3 . . 2     piece 0: panel 9 (S) on 9,10,12,13   piece 1: panel 0 on 15
//   3 . . 2     piece 2: panel 2 on 3,7              piece 3: panel 2 on 0,4
//   . 0 0 .
//   0 0 . 1
constexpr int CAT = 0, FOUR_PIECES = 8, TWO_PIECES = 3;
constexpr float HINT = 0.5f;  // one frame, then the placement's 0.4 s

// The tray's slots do not follow piece order, so a piece's slot is looked up through
// slotOfPiece(), while cells are numbered row by row: cell 9 is row 2, column 1 of the 4 x 4
// board.
TEST(PlayHints, HintPlacesTheNextPieceAndIsStored) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    d.pressButton(*m.hintBtn);
    d.game->runFor(HINT);
    // The counter begins at 5, so one hint leaves 4. The field, the stored value and the badge are
    // checked apart because each is updated on its own and all must agree.
    EXPECT_EQ(m.hintRemainCount, 4);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, -1), 4);
    EXPECT_EQ(m.hintBadgeText->text->value, "4");
    EXPECT_EQ(d.game->audio.countPlayed("game/hint"), 1);
    for (int c : {9, 10, 12, 13}) {
        EXPECT_EQ(m.stageIndexArray[static_cast<size_t>(c)], Const::PANEL_KBN_PANEL);
        EXPECT_EQ(m.stagePanelMgrList[static_cast<size_t>(c)]->flashImg->color, (Color{1, 1, 0, 0.6f}));
    }
    EXPECT_TRUE(m.selPanelMgrs[static_cast<size_t>(d.slotOfPiece(0))]->isUse);
    EXPECT_TRUE(m.historyList.empty());  // hints are not undoable
    // Straight after a hint isFirst is false; it turns true again only after an undo, a refresh or
    // a restored board, as the later tests check.
    EXPECT_FALSE(m.isFirst);
    EXPECT_TRUE(m.hintBtn->isEnable);
    EXPECT_FALSE(m.fadeShown());
    // The board and the number of hints spent on it are stored as a pair, since a later visit
    // needs both to restore the stage.
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_USE, -1), 1);
    EXPECT_EQ(d.game->store.getString(Const::DATA_DEF_PANEL_INFO, ""),
              joinIntList(m.stageIndexArray));
    EXPECT_EQ(parseIntList(d.game->store.getString(Const::DATA_DEF_PANEL_INFO, "")).size(), 16u);
}

TEST(PlayHints, UndoAndRefreshKeepHintPanelsAndReopenTheHint) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    d.pressButton(*m.hintBtn);
    d.game->runFor(HINT);
    // A copy of the board with only the hint on it, which both undo and refresh must bring back
    // cell for cell.
    const auto hinted = m.stageIndexArray;
    d.placePiece(1);  // on 15, a corner of the hint
    // A panel of the player's own on the board switches the hint off until it is taken back.
    EXPECT_FALSE(m.hintBtn->isEnable);
    d.pressButton(*m.undoBtn);
    EXPECT_EQ(m.stageIndexArray, hinted);  // the hint's corners are back
    // Cell 15 touches the hint's cell 10 diagonally, so once piece 1 is lifted it must show its
    // corner mark again and not stay plain.
    EXPECT_TRUE(m.stagePanelMgrList[15]->cornerFlashImg->active);
    EXPECT_TRUE(m.isFirst);
    EXPECT_TRUE(m.hintBtn->isEnable);
    EXPECT_FALSE(m.undoBtn->isEnable);
    EXPECT_EQ(d.game->audio.countPlayed("game/undo"), 1);

    d.placePiece(1);
    d.placePiece(2);
    // Two entries for three pieces on the board: the hint has none, which is why refresh cannot
    // remove it.
    ASSERT_EQ(m.historyList.size(), 2u);
    d.pressButton(*m.refreshBtn);
    EXPECT_EQ(m.stageIndexArray, hinted);
    EXPECT_TRUE(m.isFirst);
    EXPECT_TRUE(m.hintBtn->isEnable);
    EXPECT_FALSE(m.refreshBtn->isEnable);
    EXPECT_EQ(d.game->audio.countPlayed("game/delete"), 1);
    // Refresh frees the slots of pieces 1 and 2, but the hinted piece 0 stays used because its
    // panel is still on the board.
    for (int piece = 0; piece < 4; ++piece)
        EXPECT_EQ(m.selPanelMgrs[static_cast<size_t>(d.slotOfPiece(piece))]->isUse, piece == 0) << piece;
    // With only hint panels on the board the next panel may go anywhere free.
    d.dropSlotOn(d.slotOfPiece(3), 4);
    EXPECT_EQ(m.historyList.size(), 1u);
}

TEST(PlayHints, UndoingABlockThatWasACornerMakesItACornerAgain) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    d.placePiece(0);          // corners include 7 (up-right of 10)
    ASSERT_EQ(m.stageIndexArray[7], Const::PANEL_KBN_CORNER);
    d.dropSlotOn(d.slotOfPiece(1), 3);  // single cell on 3: not a corner -> refused
    EXPECT_EQ(m.historyList.size(), 1u);
    // Piece 2 is allowed because one of its cells, 7, is a corner, although its other cell, 3, was
    // refused on its own above.
    d.placePiece(2);          // covers 3 and 7
    d.pressButton(*m.undoBtn);
    EXPECT_EQ(m.stageIndexArray[7], Const::PANEL_KBN_CORNER);
    // Cell 11 shares an edge with both 7 and 10, so taking piece 2 away must not open it while
    // piece 0 still lies on 10.
    EXPECT_EQ(m.stageIndexArray[11], Const::PANEL_KBN_BLOCK);  // still blocked by piece 0
}

TEST(PlayHints, TwoPieceStageAllowsExactlyOneHint) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, TWO_PIECES);
    // Two pieces are the least that leave room for a hint: after it one piece remains, and that
    // one is kept for the player.
    ASSERT_EQ(m.pieceCount(), 2);
    d.pressButton(*m.hintBtn);
    d.game->runFor(HINT);
    EXPECT_FALSE(m.hintBtn->isEnable);
    d.pressButton(*m.hintBtn);  // disabled: nothing happens
    d.game->runFor(HINT);
    EXPECT_EQ(m.useHintCount, 1);
    // 5 less the one hint given; the press on the disabled button must not cost anything either.
    EXPECT_EQ(m.hintRemainCount, 4);
    d.placePiece(1);  // the last piece is the player's; it clears the stage
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_TRUE(m.hintBtn->isEnable);  // the clear switches it on again
}

TEST(PlayHints, LastHintEmptiesTheBadgeThenTheOfferOpens) {
    PlayDriver d;
    // Written before open() because the screen takes its count from the store as it starts; the
    // badge below shows that this 1 was kept.
    d.game->store.setInt(Const::DATA_HINT_COUNT, 1);
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    EXPECT_EQ(m.hintBadgeText->text->value, "1");
    d.pressButton(*m.hintBtn);
    d.game->runFor(HINT);
    // At zero the badge changes its picture and hides the number instead of showing "0".
    EXPECT_EQ(m.hintBadgeImg->picture, "badge/hint_off");
    EXPECT_FALSE(m.hintBadgeText->active);

    d.pressButton(*m.hintBtn);  // no hint left: the offer slides in
    EXPECT_EQ(m.useHintCount, 1);
    EXPECT_TRUE(m.movieLayer->active);
    EXPECT_TRUE(m.fadeShown());
    // The earlier press gave a hint without this sound, so the single click comes from the offer
    // opening.
    EXPECT_EQ(d.game->audio.countPlayed("game/click"), 1);
    // The window slides in under the cover, which takes all input meanwhile; only after this wait
    // can its buttons be pressed.
    d.game->runFor(0.55f);
    EXPECT_NEAR(m.movieWindowObj->position.x, 0.0f, 0.01f);
    EXPECT_FALSE(m.fadeShown());

    d.pressButton(*m.movieNoBtn);
    EXPECT_EQ(d.game->audio.countPlayed("game/negative"), 1);
    d.game->runFor(0.55f);
    EXPECT_FALSE(m.movieLayer->active);
    // Closed, the window rests one layout width (640) to the left, outside the screen.
    EXPECT_NEAR(m.movieWindowObj->position.x, -640.0f, 0.01f);

    // Accepting with no video loaded closes the window and grants nothing.
    d.pressButton(*m.hintBtn);
    d.game->runFor(0.55f);
    d.pressButton(*m.movieYesBtn);
    // No time has run since the press: accepting closes the layer at once, whereas declining
    // slides it out first.
    EXPECT_FALSE(m.movieLayer->active);
    EXPECT_EQ(d.game->ads.video.shows, 0);
    EXPECT_EQ(m.hintRemainCount, 0);

    // With a video loaded it is shown; its reward adds 5, its close loads the next one.
    d.game->ads.video.loaded = true;
    d.pressButton(*m.hintBtn);
    d.game->runFor(0.55f);
    d.pressButton(*m.movieYesBtn);
    EXPECT_EQ(d.game->ads.video.shows, 1);
    // Read after the video is shown, so that the sums below count only the loads started by the
    // callbacks, which the test fires by hand.
    const int loads = d.game->ads.video.loads;
    d.game->ads.video.onRewarded();
    d.game->ads.video.onClosed();
    EXPECT_EQ(m.hintRemainCount, 5);
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, -1), 5);
    EXPECT_EQ(m.hintBadgeImg->picture, "badge/hint_on");
    EXPECT_EQ(m.hintBadgeText->text->value, "5");
    EXPECT_TRUE(d.game->log.contains("INNNNNNNNNNNNNNNNNNNNNNNNNNN"));
    EXPECT_EQ(d.game->ads.video.loads, loads + 1);
    // A failed load asks for another one: one load from the close and one from the failure make
    // loads + 2.
    d.game->ads.video.onFailedToLoad();
    EXPECT_EQ(d.game->ads.video.loads, loads + 2);
}

TEST(PlayHints, StoredHintBoardIsRestoredOnTheNextVisit) {
    PlayDriver d;
    GameMgr& first = d.open(CAT, FOUR_PIECES);
    d.pressButton(*first.hintBtn);
    d.game->runFor(HINT);
    d.pressButton(*first.hintBtn);
    d.game->runFor(HINT);
    // Copied, because `first` belongs to the screen that the next start() replaces; the new one is
    // fetched through mgr() after that.
    const auto board = first.stageIndexArray;
    d.game->start("GameScene");  // the screen again, store kept, choice not re-made
    d.game->runFor(PlayDriver::INTRO);
    GameMgr& m = d.mgr();
    EXPECT_EQ(m.stageIndexArray, board);
    EXPECT_EQ(m.useHintCount, 2);
    EXPECT_TRUE(m.isFirst);
    // Two of four pieces are hinted, so two are left and another hint may still be taken. Hints go
    // in piece order, hence the used slots are those of pieces 0 and 1.
    EXPECT_TRUE(m.hintBtn->isEnable);
    for (int piece = 0; piece < 4; ++piece)
        EXPECT_EQ(m.selPanelMgrs[static_cast<size_t>(d.slotOfPiece(piece))]->isUse, piece < 2) << piece;
    EXPECT_EQ(m.stagePanelMgrList[9]->flashImg->color, (Color{1, 1, 0, 0.6f}));
    EXPECT_EQ(m.stagePanelMgrList[9]->stagePanelBaseImg->picture, "panel/base/5");
    EXPECT_FLOAT_EQ(m.stagePanelMgrList[9]->stagePanelBaseImg->scale.x, 1.0f);
    // The rest of the stage still plays to a clear.
    d.placePiece(2);
    d.placePiece(3);
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
    // The clear removes both stored entries, so the next stage cannot pick up this one's board.
    EXPECT_FALSE(d.game->store.has(Const::DATA_DEF_PANEL_INFO));
    EXPECT_FALSE(d.game->store.has(Const::DATA_HINT_USE));
}

// The limit of TwoPieceStageAllowsExactlyOneHint must also hold when the count comes from the
// store and not from a press.
TEST(PlayHints, RestoredBoardWithOneUnhintedPieceLeavesTheHintOff) {
    PlayDriver d;
    d.open(CAT, TWO_PIECES);
    d.pressButton(*d.mgr().hintBtn);
    d.game->runFor(HINT);
    d.game->start("GameScene");
    d.game->runFor(PlayDriver::INTRO);
    EXPECT_FALSE(d.mgr().hintBtn->isEnable);
}

TEST(PlayHints, DamagedStoredBoardIsIgnored) {
    PlayDriver d;
    d.open(CAT, FOUR_PIECES, false);
    // In turn too short (3 entries for 16 cells), the right length with entries that fit no board
    // of this stage, and not a list at all.
    for (const char* bad : {"1,2,3", "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9", "x"}) {
        d.game->store.setString(Const::DATA_DEF_PANEL_INFO, bad);
        // A count of 3 would be possible with four pieces, but it must be dropped together with
        // the board it belongs to.
        d.game->store.setInt(Const::DATA_HINT_USE, 3);
        d.game->start("GameScene");
        d.game->runFor(PlayDriver::INTRO);
        EXPECT_EQ(d.mgr().stageIndexArray, std::vector<int>(16, 0)) << bad;
        EXPECT_EQ(d.mgr().useHintCount, 0) << bad;
    }
}

TEST(PlayHints, NegativeStoredCountReadsAsNoneLeft) {
    PlayDriver d;
    d.game->store.setInt(Const::DATA_HINT_COUNT, -3);
    GameMgr& m = d.open(CAT, FOUR_PIECES);
    EXPECT_EQ(m.hintBadgeImg->picture, "badge/hint_off");
    d.pressButton(*m.hintBtn);  // the offer, not a hint
    EXPECT_TRUE(m.movieLayer->active);
    EXPECT_EQ(m.useHintCount, 0);
    // The fallback is 0 so that a missing entry would fail here as well as a changed one.
    EXPECT_EQ(d.game->store.getInt(Const::DATA_HINT_COUNT, 0), -3);  // nothing written
}

TEST(PlayHints, FreeFirstHintInLevelsSevenToTen) {
    for (int cat = 6; cat <= 9; ++cat) {
        PlayDriver d;
        // GTEST_SKIP returns from the whole test, so the levels after the first one without
        // content are not tried either.
        if (MondaiConst::retStageInfo(cat, 0).empty()) GTEST_SKIP() << "no stage content in level " << cat + 1;
        GameMgr& m = d.open(cat, 0);
        d.game->runFor(HINT);
        EXPECT_EQ(m.useHintCount, 1) << cat;
        // The free hint counts as used on this stage but is not taken from the player's 5.
        EXPECT_EQ(m.hintRemainCount, 5) << cat;
        EXPECT_FALSE(m.fadeShown()) << cat;
        EXPECT_TRUE(m.selPanelMgrs[static_cast<size_t>(d.slotOfPiece(0))]->isUse) << cat;
    }
}

}  // namespace
}  // namespace tangrelle::scenario
