// The play buttons: undo, refresh, hints and the rewarded-video offer; the button names.
#include <string>

#include "config/GameConfig.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "storage/HintStore.h"

namespace tangrelle {

// Does nothing for a name outside this chain. The cover test comes first because the slides of the
// video offer and hintAction raise fadeImg to shut out presses while they run.
void GameMgr::pushBtn(const std::string& btnName) {
    // While the cover is up no touch counts, also the release of a press made just before.
    if (fadeShown()) return;
    if (btnName == "UNDO") {
        // undoOne reads the last entry of both history lists, so an empty history must stop here.
        if (!historyList.empty()) undoOne();
    } else if (btnName == "REFRESH") {
        if (!historyList.empty()) refreshAll();
    } else if (btnName == "HINT") {
        if (hintRemainCount > 0) {
            soundMgr->playSE(SoundMgr::GAME_HINT);
            // Must run before hintAction starts: it reads useHintCount and the board as they are
            // before the hint, and the routine changes both.
            storeHintAtStart(-1);
            updateHintBadge();
            routines().start(hintAction());
        } else {
            showMovieOffer();
        }
    } else if (btnName == "MOVIE_YES") {
        soundMgr->playSE(SoundMgr::GAME_CLICK);
        // With no video loaded, Yes just closes the offer, at once and without the slide that No
        // gets.
        if (rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
        movieLayer->active = false;
        movieWindowObj->position = {layout::MOVIE_HIDDEN_X, 0};
    } else if (btnName == "MOVIE_NO") {
        closeMovieOffer(true);
    } else if (btnName == "HOME" || btnName == "RES_HOME") {
        goHome();
    } else if (btnName == "SETTING") {
        soundMgr->playSE(SoundMgr::GAME_CLICK);
        settingLayer->active = true;
    } else if (btnName == "SET_CLOSE") {
        soundMgr->playSE(SoundMgr::GAME_NEGATIVE);
        settingLayer->active = false;
    } else if (btnName == "SET_BGM") {
        toggleBgm();
    } else if (btnName == "SET_SE") {
        toggleSe();
    } else if (btnName == "RES_NEXT") {
        resNext();
    } else if (btnName == "RES_REVIEW") {
        soundMgr->playSE(SoundMgr::GAME_CLICK);
        services().system.openUrl(config::STORE_URL_ANDROID);
    } else if (btnName == "RES_TWEET") {
        share();
    }
}

// Frees one cell in the rules' array and in its view. Corners are left stale, so callers run
// setCorner once after their last cell.
void GameMgr::resetCellToFree(int cell) {
    stageIndexArray[static_cast<size_t>(cell)] = Const::PANEL_KBN_NONE;
    StagePanelMgr& v = *stagePanelMgrList[static_cast<size_t>(cell)];
    v.colObj->active = true;
    v.stagePanelBaseImg->active = false;
    v.stagePanelBaseImg->scale = {0, 0};
}

void GameMgr::undoOne() {
    soundMgr->playSE(SoundMgr::GAME_UNDO);
    for (int c : historyList.back()) resetCellToFree(c);
    setCorner();
    // The two history lists run in parallel: the last cell record belongs to the last slot number.
    // Both are read before either is popped.
    selPanelMgrs[static_cast<size_t>(historySelList.back())]->setEnabled(true);
    historyList.pop_back();
    historySelList.pop_back();
    if (historyList.empty()) {
        undoBtn->setEnable(false);
        refreshBtn->setEnable(false);
        isFirst = true;
        // The hint button stays off once all pieces but one have been hinted: with 5 pieces, at
        // useHintCount 4.
        if (useHintCount != pieceCount() - 1) hintBtn->setEnable(true);
    }
}

void GameMgr::refreshAll() {
    soundMgr->playSE(SoundMgr::GAME_DELETE);
    for (const auto& record : historyList)
        for (int c : record) resetCellToFree(c);
    setCorner();
    for (int s : historySelList) selPanelMgrs[static_cast<size_t>(s)]->setEnabled(true);
    historyList.clear();
    historySelList.clear();
    isFirst = true;
    undoBtn->setEnable(false);
    refreshBtn->setEnable(false);
    if (useHintCount != pieceCount() - 1) hintBtn->setEnable(true);
    // hintIndexArray gives each slot's place in the hint order. With useHintCount 2, slots
    // numbered 0 and 1 were used up by hints and stay off, while 2 and above come back.
    for (int i = 0; i < pieceCount(); ++i)
        selPanelMgrs[static_cast<size_t>(i)]->setEnabled(hintIndexArray[static_cast<size_t>(i)] >=
                                                         useHintCount);
}

void GameMgr::showMovieOffer() {
    soundMgr->playSE(SoundMgr::GAME_CLICK);
    // The cover blocks pushBtn for the half second of the slide; the callback must lower it or the
    // offer's buttons would stay dead.
    fadeImg->active = true;
    movieWindowObj->position = {layout::MOVIE_HIDDEN_X, 0};
    movieLayer->active = true;
    auto seq = tweens().sequence();
    seq->append(tween::moveXTo(*movieWindowObj, 0.0f, 0.5f, Ease::OutBack))
        .callback([this] { fadeImg->active = false; });
}

void GameMgr::closeMovieOffer(bool) {
    soundMgr->playSE(SoundMgr::GAME_NEGATIVE);
    fadeImg->active = true;
    auto seq = tweens().sequence();
    seq->append(tween::moveXTo(*movieWindowObj, layout::MOVIE_HIDDEN_X, 0.5f, Ease::OutBack))
        .callback([this] {
            fadeImg->active = false;
            // Hidden only when the slide ends, otherwise the window would vanish before moving
            // out.
            movieLayer->active = false;
        });
}

// Works on a copy, so the board to be stored can be computed while stageIndexArray still shows the
// state before the hint.
std::vector<int> GameMgr::boardAfterHint(int piece) const {
    std::vector<int> kinds = stageIndexArray;
    std::vector<int> cells;
    for (int i = 0; i < width * height; ++i) {
        if (hintPanelArray[static_cast<size_t>(i)] != piece) continue;
        cells.push_back(i);
        kinds[static_cast<size_t>(i)] = Const::PANEL_KBN_PANEL;
    }
    board::blockAround(kinds, width, height, cells);
    board::refreshCorners(kinds, width, height);
    return kinds;
}

void GameMgr::storeHintAtStart(int countDelta) {
    // The count and the placement it pays for are stored together, now: the placement
    // routine that follows only shows it.
    if (useHintCount < 0 || useHintCount >= pieceCount()) {
        // No piece is left to place, so only the count can change; a countDelta of 0 stores
        // nothing.
        if (countDelta != 0) hintRemainCount = addHints(services().store, hintRemainCount, countDelta);
        return;
    }
    // Pieces are numbered from 0 and hintAction has not counted this one yet: at useHintCount 2,
    // piece 2 is placed and 3 is stored.
    hintRemainCount = recordHintPlacement(services().store, hintRemainCount, countDelta,
                                          useHintCount + 1, boardAfterHint(useHintCount));
}

Routine GameMgr::hintAction() {
    co_await nextFrame();
    fadeImg->active = true;
    const int k = pieceCount();
    // Leaving early has to lower the cover again, or the buttons would stay blocked.
    if (useHintCount < 0 || useHintCount >= k) {  // nothing left to place
        fadeImg->active = false;
        co_return;
    }
    std::vector<int> cells;
    const int shape = Const::henkanPanelC(hintCorrectArray[static_cast<size_t>(useHintCount)]);
    for (int i = 0; i < width * height; ++i) {
        if (hintPanelArray[static_cast<size_t>(i)] != useHintCount) continue;
        cells.push_back(i);
        // The rules see an ordinary panel cell; only the view is told that it came from a hint.
        stageIndexArray[static_cast<size_t>(i)] = Const::PANEL_KBN_PANEL;
        stagePanelMgrList[static_cast<size_t>(i)]->setHaiti(Const::PANEL_KBN_HINT, shape);
    }
    // Tray order differs from hint order, so the slot holding this piece is searched for.
    for (int s = 0; s < k; ++s) {
        if (hintIndexArray[static_cast<size_t>(s)] == useHintCount) {
            selPanelMgrs[static_cast<size_t>(s)]->setEnabled(false);
            break;
        }
    }
    isFirst = false;
    // Raised only after the lookups above, which all use the old value as the piece number.
    useHintCount += 1;
    if (useHintCount == k - 1) hintBtn->setEnable(false);
    routines().start(haitiAfterAction(std::move(cells), true));
}

// Closing only requests the next video; the hints are granted in HandleRewardBasedVideoRewarded.
void GameMgr::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void GameMgr::HandleRewardBasedVideoFailedToLoad() { RequestRewardBasedVideo(); }

void GameMgr::HandleRewardBasedVideoRewarded() {
    services().log.write("INNNNNNNNNNNNNNNNNNNNNNNNNNN");
    hintRemainCount = addHints(services().store, hintRemainCount, 5);
    updateHintBadge();
}

}  // namespace tangrelle
