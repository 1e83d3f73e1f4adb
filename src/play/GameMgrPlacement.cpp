// Dragging a tray panel, the drop test, the placement and what follows it.
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle {

void GameMgr::btnDown(int index) {
    if (placingPending || fadeShown() || index < 0 || index >= pieceCount()) {
        gestureIgnored = true;
        return;
    }
    gestureIgnored = false;
    const int p = selPanelArray[static_cast<size_t>(index)];
    selPanelIndex = index;
    pickInitPosi = selPanelMgrs[static_cast<size_t>(index)]->root->position +
                   Vec2{0, layout::PICK_ABOVE};
    pickPanelMgr->root->position = pickInitPosi;
    pickPanelMgr->setPanels(p);
    pickPanelMgr->setSeeThrough(false);
    triggers().setTriggerEnabled(pickTrigger, false);
    pickPanelMgr->root->active = true;
}

void GameMgr::btnDrag(Vec2 sabunPosi) {
    if (gestureIgnored) return;
    if (fadeShown()) {  // a sequence began during this gesture: the gesture is over
        cancelDrag();
        // cancelDrag has just cleared the flag, so it is set again here. Without this, a drag
        // arriving after the cover is gone would carry on with the abandoned gesture.
        gestureIgnored = true;
        return;
    }
    triggers().setTriggerEnabled(pickTrigger, true);
    // sabunPosi is the whole distance from the press point, not the step since the last event, so
    // the position is set afresh and never summed up.
    pickPanelMgr->root->position = pickInitPosi + sabunPosi;
}

// Hides the dragged panel only if this gesture was accepted by btnDown. The flag ends cleared in
// both cases, ready for the next press.
void GameMgr::cancelDrag() {
    if (!gestureIgnored) pickPanelMgr->root->active = false;
    gestureIgnored = false;
}

void GameMgr::btnUp(Vec2 sabunPosi) {
    if (gestureIgnored) {
        gestureIgnored = false;
        return;
    }
    if (fadeShown()) {
        cancelDrag();
        return;
    }
    if (sabunPosi.length() < 10.0f) {
        // A tap.
        pickPanelMgr->root->active = false;
        turnSlot(selPanelIndex);
        return;
    }
    if (!dropAllowed()) {
        pickPanelMgr->root->active = false;
        return;
    }
    if (checkHaiti() != 0) {
        pickPanelMgr->root->active = false;
        haitiIndex = -1;
        return;
    }
    placeHeldPanel();
}

bool GameMgr::dropAllowed() const {
    // The tutorial takes only the drop its step asks for: that step's panel on its cell.
    // Its text steps, and the tap step, take none: a panel placed there would leave the
    // later steps nothing to build on, and undo is off.
    if (haitiIndex == -1) return false;
    return tutoKbn == TUTO_NONE || tutoDropAsked(tutoKbn, selPanelIndex, haitiIndex);
}

void GameMgr::placeHeldPanel() {
    if (tutoKbn != TUTO_NONE) tutoGate(tutoKbn);
    soundMgr->playSE(SoundMgr::GAME_HAITI);
    placingPending = true;
    routines().start(haitiPanel());
}

void GameMgr::turnSlot(int index) {
    if (index < 0 || index >= pieceCount()) return;
    if (tutoKbn != TUTO_NONE) {
        if (tutoKbn != 4) return;
        tutoKbn = 5;
        if (tFingerSeq) tFingerSeq->kill();
        setTutoPicture(5);
        tutoFingerAnime(2);
    }
    if (!isRotate && tutoKbn == TUTO_NONE) return;
    const int p = selPanelArray[static_cast<size_t>(index)];
    const int q = Const::tapSuccessor(p);
    if (q == p) return;
    selPanelArray[static_cast<size_t>(index)] = q;
    selPanelMgrs[static_cast<size_t>(index)]->setPanel(q);
    if (tutoKbn != TUTO_NONE) tutoRedrawSlotCopy(index);
    soundMgr->playSE(SoundMgr::GAME_ROTATE);
}

// Tests the panel the slot holds now, after any turning by taps, on the cell under it. btnUp takes
// 0 as allowed and any other value as refused.
int GameMgr::checkHaiti() {
    return board::checkPlacement(stageIndexArray, width, height,
                                 selPanelArray[static_cast<size_t>(selPanelIndex)], haitiIndex,
                                 isFirst);
}

// Puts the selected panel on the board. The covered cells are worked out once, before haitiIndex
// is cleared, and handed to haitiAfterAction, which blocks the cells around them and keeps them as
// one entry of historyList.
Routine GameMgr::haitiPanel() {
    co_await nextFrame();
    fadeImg->active = true;
    pickPanelMgr->root->active = false;
    const int p = selPanelArray[static_cast<size_t>(selPanelIndex)];
    const int shape = Const::henkanPanelC(p);
    std::vector<int> haitiList = board::coveredCells(width, height, p, haitiIndex);
    for (int c : haitiList) {
        stageIndexArray[static_cast<size_t>(c)] = Const::PANEL_KBN_PANEL;
        stagePanelMgrList[static_cast<size_t>(c)]->setHaiti(Const::PANEL_KBN_PANEL, shape);
    }
    selPanelMgrs[static_cast<size_t>(selPanelIndex)]->setEnabled(false);
    isFirst = false;
    haitiIndex = -1;
    // fadeImg has been raised above, so the cover now keeps presses out in place of this flag.
    placingPending = false;
    routines().start(haitiAfterAction(std::move(haitiList), false));
}

namespace {
// The board cell a collider stands for: its name is the cell's index. Read without
// exceptions, which the page's build does not catch.
std::optional<int> cellIndexOf(const Node& collider) {
    int index = 0;
    const char* first = collider.name.data();
    const char* last = first + collider.name.size();
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last) return std::nullopt;
    return index;
}
}  // namespace

void GameMgr::onPickEnter(Node& collider) {
    if (const std::optional<int> index = cellIndexOf(collider)) haitiIndex = *index;
}

void GameMgr::onPickExit(Node& collider) {
    if (const std::optional<int> index = cellIndexOf(collider); index && haitiIndex == *index) haitiIndex = -1;
}

void GameMgr::setCorner() {
    const board::CornerRefresh r = board::refreshCorners(stageIndexArray, width, height);
    // The off list is applied first, so a cell found in both lists would end up marked.
    for (int c : r.switchedOff) stagePanelMgrList[static_cast<size_t>(c)]->setCorner(false);
    for (int c : r.markedOn) stagePanelMgrList[static_cast<size_t>(c)]->setCorner(true);
}

Routine GameMgr::haitiAfterAction(std::vector<int> haitiList, bool isHint) {
    co_await wait(0.2f);
    for (int c : board::blockAround(stageIndexArray, width, height, haitiList))
        stagePanelMgrList[static_cast<size_t>(c)]->setHaiti(Const::PANEL_KBN_BLOCK, 0);
    co_await wait(0.2f);
    setCorner();
    if (isHint) {
        // The hint's board was stored when the hint was taken (storeHintAtStart).
        hintHaitiArray = stageIndexArray;
        fadeImg->active = false;
        co_return;
    }
    historyList.push_back(std::move(haitiList));
    historySelList.push_back(selPanelIndex);
    undoBtn->setEnable(true);
    refreshBtn->setEnable(true);
    hintBtn->setEnable(false);
    if (tutoKbn != TUTO_NONE) {  // the tutorial's steps build on every placement made so far
        undoBtn->setEnable(false);
        refreshBtn->setEnable(false);
    }
    bool trayDone = true;
    for (auto& slot : selPanelMgrs) trayDone = trayDone && slot->isUse;
    if (!board::isSettled(stageIndexArray) || !trayDone) {
        fadeImg->active = false;
        tutoAfterPlacement();
        co_return;
    }
    services().log.write("ゴール！");
    bool bonusFlg = false, tweetFlg = false;
    recordTheClear(bonusFlg, tweetFlg);
    routines().start(goalAnime(bonusFlg, tweetFlg));
}

void GameMgr::recordTheClear(bool& bonusFlg, bool& tweetFlg) {
    // The tutorial keeps hints off to its end; the next stage's setup turns them on.
    hintBtn->setEnable(tutoKbn == TUTO_NONE);
    const int count = Const::retMondaiCount(selCategoryNo);
    // The whole outcome is stored now, in one transaction; the result presentation only
    // shows it (the bonus hints included).
    ClearState state{categoryClearArray, bonusList, hintRemainCount, clearCount};
    const ClearOutcome outcome = recordClear(services().store, selCategoryNo, selStageNo, state);
    categoryClearArray = std::move(state.categoryClearArray);
    bonusList = std::move(state.bonusList);
    hintRemainCount = state.hintCount;
    clearCount = state.clearCount;
    tweetFlg = false;
    if (outcome.firstClear && Const::isClearTweet(clearCount)) {
        setTweetDigits(clearCount);
        tweetFlg = true;
    }
    bonusFlg = outcome.bonusGranted;
    if (selStageNo >= count - 1) {
        rCompleteObj->active = true;
        rCompleteLevelText->text->value = "LEVEL " + std::to_string(selCategoryNo + 1) + " Complete!";
        rNextBtn->btnImg->active = false;
    } else {
        selStageNo += 1;
        rCompleteObj->active = false;
        rNextBtn->btnImg->active = true;
    }
}

// Spreads the count over three images: 30 hides the first and shows 3 and 0, while 150 shows 1, 5
// and 0. The % 10 in digit keeps the picture index within 0 to 9.
void GameMgr::setTweetDigits(int c) {
    auto digit = [&](size_t i, int d) {
        rTweetNumImgs[i]->active = true;
        rTweetNumImgs[i]->picture = rTweetNumSps[static_cast<size_t>(d % 10)];
    };
    if (c < 100) {
        rTweetNumImgs[0]->active = false;
        digit(1, c / 10);
        digit(2, c % 10);
    } else {
        digit(0, c / 100);
        digit(1, (c % 100) / 10);
        digit(2, c % 10);
    }
}

}  // namespace tangrelle
