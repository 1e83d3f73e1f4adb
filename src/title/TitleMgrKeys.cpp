// The title screen by keys: a focus ring over the main layer's buttons, the level list and
// the stage grid; Enter or Space press, Esc goes back a layer.
#include <algorithm>

#include "platform/InputDispatcher.h"
#include "rules/Const.h"
#include "title/TitleLayout.h"
#include "title/TitleMgr.h"
#include "title/TitleStagePanelMgr.h"
#include "title/TransferPanel.h"
#include "ui/FocusNav.h"
#include "ui/KeyFocus.h"

namespace tangrelle {

namespace {

std::vector<ui::KeyHelpRow> titleKeyRows(bool japanese) {
    if (japanese)
        return {{"← → ↑ ↓ / Tab", "選ぶ"},
                {"Enter / スペース", "押す"},
                {"Esc", "ひとつ前の画面へ"},
                {"? / H / F1", "このキー一覧"}};
    return {{"← → ↑ ↓ / Tab", "choose"},
            {"Enter / Space", "press"},
            {"Esc", "back"},
            {"? / H / F1", "this list"}};
}

bool reachable(Node& root, const Node& node) {
    return node.activeInHierarchy() && InputDispatcher::hitTest(root, node.worldPosition()) == &node;
}

}  // namespace

void TitleMgr::buildKeys() {
    const bool japanese = services().system.isJapanese();
    focusRing = std::make_unique<ui::FocusRing>(root());
    buttonFocus = std::make_unique<ui::KeyFocus>(root());
    keyHelp = std::make_unique<ui::KeyHelp>(root(), japanese ? "キー操作" : "KEYS", titleKeyRows(japanese),
                                            japanese ? "Esc・?・タッチで閉じる" : "Esc, ? or a touch closes this list");
}

std::vector<Node*> TitleMgr::mainKeyTargets() {
    // Every button a finger could press now: the main layer's, or those of anything laid
    // over it (which then covers the main layer's).
    std::vector<BtnMgr*> all;
    for (const auto& btn : buttons) all.push_back(btn.get());
    for (BtnMgr* btn : transferPanel->buttons()) all.push_back(btn);
    return ui::reachableButtons(root(), all);
}

bool TitleMgr::listMode() const { return mode_ == Mode::Category || mode_ == Mode::Stage; }

int TitleMgr::keyListDefault() {
    if (mode_ == Mode::Category) {
        const int chosen = services().store.getInt(Const::DATA_SEL_CATEGORY, 0);
        return std::clamp(chosen, 0, LEVEL_COUNT - 1);
    }
    // The stage open next, else the first.
    const auto& records = stageCatList.at(static_cast<size_t>(selCatNo));
    for (const TitleStageData& d : records)
        if (d.clearKbn == TitleStageData::CLEAR_LATEST) return d.stageIndex;
    return 0;
}

Node* TitleMgr::keyFocusNode() {
    switch (mode_) {
        case Mode::Category:
            if (keyListFocus < 0) return findButton("CATEGORY_BACK")->btnImg;
            return catLevelParentObj->find("level" + std::to_string(keyListFocus));
        case Mode::Stage: {
            if (keyListFocus < 0) return findButton("STAGE_BACK")->btnImg;
            TitleStagePanelMgr* panel = shownStagePanel(keyListFocus);
            return panel ? panel->panelImg : nullptr;
        }
        default: return buttonFocus->ring().shown() ? buttonFocus->current() : nullptr;
    }
}

void TitleMgr::updateKeyFocus() {
    const bool hidden = fadeImg->active || keyHelp->shown();
    if (!listMode()) {
        focusRing->hide();
        buttonFocus->update(mainKeyTargets(), hidden);
        return;
    }
    buttonFocus->update({}, true);
    if (!keyFocusShown || hidden) {
        focusRing->hide();
        return;
    }
    focusRing->track(keyFocusNode());
}

void TitleMgr::onPointerUsed() {
    keyFocusShown = false;
    focusRing->hide();
    buttonFocus->onPointerUsed();
}

void TitleMgr::keyRevealListFocus() {
    if (keyListFocus < 0) return;
    if (mode_ == Mode::Category) {
        const float y = title_layout::LEVEL_ENTRY_TOP_Y - title_layout::LEVEL_ENTRY_STEP * static_cast<float>(keyListFocus);
        const float half = title_layout::LEVEL_ENTRY_SIZE.y / 2.0f + ui::FocusRing::MARGIN + ui::FocusRing::BAND;
        categoryScrollView->reveal(y + half, y - half);
    } else if (mode_ == Mode::Stage) {
        stageScrollView->reveal(keyListFocus / numberOfCellsPerRow);
    }
}

void TitleMgr::keyMoveList(Vec2 arrow) {
    const int count = mode_ == Mode::Category
                          ? LEVEL_COUNT
                          : static_cast<int>(stageCatList.at(static_cast<size_t>(selCatNo)).size());
    const int across = mode_ == Mode::Category ? 1 : numberOfCellsPerRow;
    int next = keyListFocus;
    if (keyListFocus < 0) {
        // From the back button down into the list.
        if (arrow.y < 0.0f || arrow.x > 0.0f) next = 0;
    } else if (arrow.y > 0.0f) {
        next = keyListFocus - across;   // above the first row: the back button
        if (next < 0) next = -1;
    } else if (arrow.y < 0.0f) {
        if (keyListFocus + across < count) next = keyListFocus + across;
    } else if (mode_ == Mode::Stage) {
        next = std::clamp(keyListFocus + static_cast<int>(arrow.x), 0, count - 1);
    }
    keyListFocus = next;
    keyRevealListFocus();
}

void TitleMgr::onKey(const KeyPress& key) {
    if (keyHelp->shown()) {
        keyHelp->onKey(key);
        return;
    }
    if (ui::KeyHelp::isHelpKey(key)) {
        keyHelp->show(viewport());
        return;
    }
    // Like a touch, nothing counts while the grey fade is up.
    if (fadeImg->active || mode_ == Mode::Leaving) return;
    if (key.key == Key::Escape) {
        back();   // the way back the page's Back takes too: grid to list to the main view
        return;
    }
    // The ring shows for the keys that move or use it, not for the others (the author's
    // screenshot key A among them). A layer that came to the front since the last key
    // starts with its own first place.
    if (!ui::isFocusKey(key)) return;
    const bool wasShown = keyFocusShown && keyFocusMode == mode_;
    keyFocusShown = true;
    keyFocusMode = mode_;
    if (!listMode()) {
        buttonFocus->onKey(key, mainKeyTargets());
        return;
    }
    if (!wasShown) {
        // The focus shows first on the list's natural place: the chosen level, the next stage.
        keyListFocus = keyListDefault();
        keyRevealListFocus();
    }
    Vec2 arrow = ui::arrowDirection(key);
    // Tab steps to the next entry: the next level, the next stage.
    if (key.key == Key::Tab && mode_ == Mode::Category) arrow = {0.0f, key.shift ? 1.0f : -1.0f};
    if (key.key == Key::Tab && mode_ == Mode::Stage) arrow = {key.shift ? -1.0f : 1.0f, 0.0f};
    if (arrow.x != 0.0f || arrow.y != 0.0f) {
        if (wasShown) keyMoveList(arrow);   // the first arrow only shows where the focus is
        return;
    }
    if (key.key != Key::Enter && key.key != Key::Space) return;
    Node* focus = keyFocusNode();
    if (!focus) return;
    // A stage's button is its "btn" (hidden while the stage is locked).
    if (mode_ == Mode::Stage && keyListFocus >= 0) {
        TitleStagePanelMgr* panel = shownStagePanel(keyListFocus);
        focus = panel ? panel->btn : nullptr;
    }
    if (focus && reachable(root(), *focus)) ui::pressLikeFinger(*focus);
}

}  // namespace tangrelle
