// Keyboard play: a key picks a tray panel, the arrows move it over the board cell by cell
// (aimed and shadowed like a dragged panel), Enter drops it under the drop's rules, Esc puts
// it back; the arrows move a focus ring between the slots and buttons, Enter presses.
#include <algorithm>

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/Const.h"
#include "ui/FocusNav.h"

namespace tangrelle {

namespace {

std::vector<ui::KeyHelpRow> playKeyRows(bool japanese) {
    if (japanese)
        return {{"1～9, 0 / Tab", "トレイのパネルを持つ"},
                {"← → ↑ ↓", "持ったパネルを盤面で動かす"},
                {"R / スペース", "パネルを回す（回せるレベル）"},
                {"Enter", "パネルを置く"},
                {"Esc", "パネルをトレイに戻す"},
                {"U / Backspace / Ctrl+Z", "ひとつ戻す"},
                {"C / Delete", "やり直す"},
                {"I", "ヒント"},
                {"矢印 + Enter", "ボタンを選んで押す"},
                {"? / H / F1", "このキー一覧"}};
    return {{"1 - 9, 0 / Tab", "pick a tray panel"},
            {"← → ↑ ↓", "move the panel on the board"},
            {"R / Space", "turn it (levels that turn)"},
            {"Enter", "place it"},
            {"Esc", "put it back in the tray"},
            {"U / Backspace / Ctrl+Z", "undo"},
            {"C / Delete", "start over"},
            {"I", "hint"},
            {"Arrows + Enter", "choose and press a button"},
            {"? / H / F1", "this list"}};
}

}  // namespace

void GameMgr::buildKeyboardPlay() {
    const bool japanese = services().system.isJapanese();
    focusRing = std::make_unique<ui::FocusRing>(root());
    keyHelp = std::make_unique<ui::KeyHelp>(root(), japanese ? "キー操作" : "KEYS", playKeyRows(japanese),
                                            japanese ? "Esc・?・タッチで閉じる" : "Esc, ? or a touch closes this list");
}

bool GameMgr::slotUsable(int slot) {
    if (slot < 0 || slot >= pieceCount() || slot >= static_cast<int>(selPanelMgrs.size())) return false;
    const SelPanelMgr& s = *selPanelMgrs[static_cast<size_t>(slot)];
    return !s.isUse && fingerReaches(*s.btnImg);
}

int GameMgr::slotOfNode(const Node* node) const {
    for (size_t i = 0; i < selPanelMgrs.size(); ++i)
        if (selPanelMgrs[i]->btnImg == node) return static_cast<int>(i);
    return -1;
}

std::vector<Node*> GameMgr::keyTargets() {
    std::vector<Node*> targets;
    auto add = [&](BtnMgr* btn) {
        if (btn && fingerCanPress(*btn)) targets.push_back(btn->btnImg);
    };
    if (settingLayer->active) {
        for (BtnMgr* b : {setBgmBtn.get(), setSeBtn.get(), setCloseBtn.get()}) add(b);
        return targets;
    }
    if (movieLayer->active) {
        for (BtnMgr* b : {movieYesBtn.get(), movieNoBtn.get()}) add(b);
        return targets;
    }
    if (resultObj->active) {
        for (BtnMgr* b : {rNextBtn.get(), rHomeBtn.get(), rReviewBtn.get(), rTweetBtn.get()}) add(b);
        return targets;
    }
    add(tutoBtn.get());
    for (int slot = 0; slot < pieceCount(); ++slot)
        if (slotUsable(slot)) targets.push_back(selPanelMgrs[static_cast<size_t>(slot)]->btnImg);
    for (BtnMgr* b : {undoBtn.get(), refreshBtn.get(), hintBtn.get(), homeBtn.get(), settingBtn.get()}) add(b);
    return targets;
}

Node* GameMgr::keyDefaultTarget() {
    const std::vector<Node*> targets = keyTargets();
    if (targets.empty()) return nullptr;
    for (BtnMgr* first : {setCloseBtn.get(), movieYesBtn.get(), rNextBtn.get(), tutoBtn.get()})
        if (std::find(targets.begin(), targets.end(), first->btnImg) != targets.end()) return first->btnImg;
    if (keyHeldSlot >= 0) return selPanelMgrs[static_cast<size_t>(keyHeldSlot)]->btnImg;
    return targets.front();   // the first usable slot, or the first button of a layer
}

void GameMgr::updateKeyFocus() {
    if (!keyFocusShown || fadeShown()) {
        focusRing->hide();
        return;
    }
    if (keyHeldSlot >= 0) keyFocus = selPanelMgrs[static_cast<size_t>(keyHeldSlot)]->btnImg;
    const std::vector<Node*> targets = keyTargets();
    if (std::find(targets.begin(), targets.end(), keyFocus) == targets.end()) keyFocus = keyDefaultTarget();
    focusRing->track(keyFocus);
}

void GameMgr::onPointerUsed() {
    keyFocusShown = false;
    focusRing->hide();
    keyPutBack();
}

void GameMgr::keyAimAt(int cell) {
    keyCell = std::clamp(cell, 0, std::max(0, width * height - 1));
    Node* pick = pickPanelMgr->root;
    const Vec2 at = stagePanelMgrList[static_cast<size_t>(keyCell)]->root->worldPosition();
    pick->position = pick->parent() ? pick->parent()->worldToLocal(at) : at;
    // As a drag does once it moves: the panel is aimed from now on.
    triggers().setTriggerEnabled(pickTrigger, true);
}

void GameMgr::keyHold(int slot) {
    if (!slotUsable(slot) || placingPending || fadeShown()) return;
    btnDown(slot);
    if (gestureIgnored) {
        gestureIgnored = false;
        return;
    }
    keyHeldSlot = slot;
    pickPanelMgr->setSeeThrough(true);
    keyFocus = selPanelMgrs[static_cast<size_t>(slot)]->btnImg;
    // The panel comes onto the board where the last one was aimed, first in the middle.
    if (keyCell < 0 || keyCell >= width * height) keyCell = (height / 2) * width + width / 2;
    keyAimAt(keyCell);
}

void GameMgr::keyPutBack() {
    if (keyHeldSlot < 0) return;
    keyHeldSlot = -1;
    if (placingPending) return;   // the accepted drop takes the panel in the next frame
    pickPanelMgr->root->active = false;
    triggers().setTriggerEnabled(pickTrigger, false);
}

void GameMgr::keyMoveHeld(int dc, int dr) {
    const int c = std::clamp(keyCell % width + dc, 0, width - 1);
    const int r = std::clamp(keyCell / width + dr, 0, height - 1);
    keyAimAt(r * width + c);
}

void GameMgr::keyNextSlot(int step) {
    const int k = pieceCount();
    if (k <= 0) return;
    int from = keyHeldSlot >= 0 ? keyHeldSlot : slotOfNode(keyFocus);
    if (from < 0) from = step > 0 ? -1 : k;
    for (int i = 1; i <= k; ++i) {
        const int slot = ((from + step * i) % k + k) % k;
        if (slotUsable(slot)) {
            keyHold(slot);
            return;
        }
    }
}

bool GameMgr::keyPressIfReachable(BtnMgr& btn) {
    if (!fingerCanPress(btn)) return false;
    keyPutBack();
    btn.press();
    btn.release();
    return true;
}

void GameMgr::keyActivate(const KeyPress& key) {
    Node* focus = keyFocus;
    if (!focus) return;
    const int slot = slotOfNode(focus);
    if (slot >= 0) {
        // Enter lifts the slot's panel onto the board; Space or R turn it, as a tap does.
        if (key.key == Key::Enter) keyHold(slot);
        else turnSlot(slot);
        return;
    }
    if (key.key == Key::R) return;
    ui::pressLikeFinger(*focus);
}

void GameMgr::onKey(const KeyPress& key) {
    if (keyHelp->shown()) {
        keyHelp->onKey(key);
        return;
    }
    if (ui::KeyHelp::isHelpKey(key)) {
        keyHelp->show(viewport());
        return;
    }
    const bool focusWasShown = keyFocusShown;
    // The ring shows for the keys that move or use it, not for the others (the author's
    // screenshot key A among them).
    const bool undoKey = (key.key == Key::Z && key.ctrl) || key.key == Key::U || key.key == Key::Backspace;
    const bool buttonKey = undoKey || key.key == Key::C || key.key == Key::Delete || key.key == Key::I;
    if (ui::isFocusKey(key) || digitOf(key.key) >= 0 || key.key == Key::R || buttonKey) keyFocusShown = true;
    // The buttons' own keys, wherever the focus is (each only while a finger could press it).
    if (undoKey) {
        keyPressIfReachable(*undoBtn);
        return;
    }
    if (key.key == Key::C || key.key == Key::Delete) {
        keyPressIfReachable(*refreshBtn);
        return;
    }
    if (key.key == Key::I) {
        keyPressIfReachable(*hintBtn);
        return;
    }
    if (key.key == Key::Escape) {
        // A held panel goes back to the tray; otherwise Esc is the game's way back (the
        // settings or the offer closed, else the home button's path), as the page's Back.
        if (keyHeldSlot >= 0) keyPutBack();
        else back();
        return;
    }
    // Like a touch, nothing else counts while the cover is up or a drop is being placed.
    if (fadeShown() || placingPending) return;
    if (const int digit = digitOf(key.key); digit >= 0 && !key.ctrl) {
        keyHold(digit == 0 ? 9 : digit - 1);
        return;
    }
    if (key.key == Key::Tab) {
        keyNextSlot(key.shift ? -1 : 1);
        return;
    }
    const Vec2 arrow = ui::arrowDirection(key);
    if (keyHeldSlot >= 0) {
        if (arrow.x != 0.0f || arrow.y != 0.0f) {
            keyMoveHeld(static_cast<int>(arrow.x), -static_cast<int>(arrow.y));   // rows run downwards
        } else if (key.key == Key::R || key.key == Key::Space) {
            turnSlot(keyHeldSlot);
            pickPanelMgr->setPanels(selPanelArray[static_cast<size_t>(keyHeldSlot)]);
        } else if (key.key == Key::Enter) {
            // The drop's rules; a refused place says nothing and the panel stays held.
            if (!dropAllowed() || checkHaiti() != 0) return;
            keyHeldSlot = -1;
            placeHeldPanel();
        }
        return;
    }
    const std::vector<Node*> targets = keyTargets();
    if (std::find(targets.begin(), targets.end(), keyFocus) == targets.end()) keyFocus = keyDefaultTarget();
    if (arrow.x != 0.0f || arrow.y != 0.0f) {
        // The first arrow only shows where the focus is.
        if (!focusWasShown || !keyFocus) return;
        std::vector<Vec2> centres;
        for (Node* n : targets) centres.push_back(n->worldPosition());
        const int next = ui::nearestInDirection(centres, keyFocus->worldPosition(), arrow);
        if (next >= 0) keyFocus = targets[static_cast<size_t>(next)];
        return;
    }
    if (key.key == Key::Enter || key.key == Key::Space || key.key == Key::R) keyActivate(key);
}

}  // namespace tangrelle
