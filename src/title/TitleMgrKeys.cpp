// The title screen by keys: a focus ring over the main layer's buttons, the level list and
// the stage grid; Enter or Space press, Esc goes back a layer.
#include <algorithm>

#include "platform/InputDispatcher.h"
#include "rules/Const.h"
#include "title/TitleLayout.h"
#include "title/TitleMgr.h"
#include "title/TitleStagePanelMgr.h"
#include "ui/FocusNav.h"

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
    keyHelp = std::make_unique<ui::KeyHelp>(root(), japanese ? "キー操作" : "KEYS", titleKeyRows(japanese),
                                            japanese ? "Esc・?・タッチで閉じる" : "Esc, ? or a touch closes this list");
}

std::vector<Node*> TitleMgr::mainKeyTargets() {
    std::vector<Node*> targets;
    for (const auto& btn : buttons) {
        Node* n = btn->btnImg;
        bool onMain = false;
        for (const Node* p = n; p; p = p->parent()) onMain = onMain || p == mainLayer;
        if (onMain && btn->isEnable && reachable(root(), *n)) targets.push_back(n);
    }
    if (debugBtn && reachable(root(), *debugBtn)) targets.push_back(debugBtn);
    return targets;
}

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
        case Mode::Main: {
            const std::vector<Node*> targets = mainKeyTargets();
            if (std::find(targets.begin(), targets.end(), keyMainFocus) == targets.end())
                keyMainFocus = targets.empty() ? nullptr : targets.front();
            return keyMainFocus;
        }
        case Mode::Category:
            if (keyListFocus < 0) return findButton("CATEGORY_BACK")->btnImg;
            return catLevelParentObj->find("level" + std::to_string(keyListFocus));
        case Mode::Stage: {
            if (keyListFocus < 0) return findButton("STAGE_BACK")->btnImg;
            TitleStagePanelMgr* panel = shownStagePanel(keyListFocus);
            return panel ? panel->panelImg : nullptr;
        }
        case Mode::Leaving: return nullptr;
    }
    return nullptr;
}

void TitleMgr::updateKeyFocus() {
    if (!keyFocusShown || fadeImg->active || keyHelp->shown()) {
        focusRing->hide();
        return;
    }
    focusRing->track(keyFocusNode());
}

void TitleMgr::onPointerUsed() {
    keyFocusShown = false;
    focusRing->hide();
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
    // A layer that came to the front since the last key starts with its own first place.
    const bool wasShown = keyFocusShown && keyFocusMode == mode_;
    keyFocusShown = true;
    keyFocusMode = mode_;
    if (key.key == Key::Escape) {
        BtnMgr* back = mode_ == Mode::Category ? findButton("CATEGORY_BACK")
                       : mode_ == Mode::Stage  ? findButton("STAGE_BACK")
                                               : nullptr;
        if (back && reachable(root(), *back->btnImg)) ui::pressLikeFinger(*back->btnImg);
        return;
    }
    if (!wasShown && mode_ != Mode::Main) {
        // The focus shows first on the list's natural place: the chosen level, the next stage.
        keyListFocus = keyListDefault();
        keyRevealListFocus();
    }
    Vec2 arrow = ui::arrowDirection(key);
    if (key.key == Key::Tab) arrow = key.shift ? Vec2{-1.0f, 0.0f} : Vec2{1.0f, 0.0f};
    if (arrow.x != 0.0f || arrow.y != 0.0f) {
        if (!wasShown) return;   // the first arrow only shows where the focus is
        if (mode_ == Mode::Main) {
            Node* from = keyFocusNode();
            const std::vector<Node*> targets = mainKeyTargets();
            if (!from || targets.empty()) return;
            std::vector<Vec2> centres;
            for (Node* n : targets) centres.push_back(n->worldPosition());
            int next = ui::nearestInDirection(centres, from->worldPosition(), arrow);
            if (key.key == Key::Tab) {
                // Tab walks the buttons in their order, round and round.
                const auto at = std::find(targets.begin(), targets.end(), from) - targets.begin();
                const int n = static_cast<int>(targets.size());
                next = static_cast<int>(((at + (key.shift ? -1 : 1)) % n + n) % n);
            }
            if (next >= 0) keyMainFocus = targets[static_cast<size_t>(next)];
        } else {
            keyMoveList(arrow);
        }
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
