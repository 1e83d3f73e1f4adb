// The stage grid of the title screen: its header, its data source and its rows.
#include "rules/Const.h"
#include "title/PlainButton.h"
#include "title/TitleMgr.h"
#include "title/TitleStageRecords.h"

namespace tangrelle {

// Prepares the header and rows for one level. An out-of-range number returns before anything is
// changed, so the previous level stays selected and no fade starts.
void TitleMgr::setStagePanel(int catNo, bool isHome) {
    const size_t level = static_cast<size_t>(catNo);
    if (catNo < 0 || level >= stageCatList.size()) return;  // a stored choice out of range
    stClearCountText->setText(std::to_string(stageClearCountList[level]) + " / " +
                              std::to_string(Const::retMondaiCount(catNo)));
    // Must be set before reload(), because rowCount() and rowView() choose their level by
    // selCatNo.
    selCatNo = catNo;
    stLevelImg->setPicture(numberSps.at(level + 1));
    stPanelCountImg->setPicture(panelCountSps.at(static_cast<size_t>(levelSizePicture(catNo))));
    stRotateImg->setPicture(panelRotateSps.at(static_cast<size_t>(levelRotatePicture(catNo))));
    stageScrollView->reload();
    // On the way back from the play screen open() has switched the layers itself, so no fade is
    // wanted.
    if (!isHome) fadeAnime("STAGE");
}

int TitleMgr::rowCount() {
    if (stageCatList.empty()) return 0;
    const size_t level = static_cast<size_t>(selCatNo);
    // A negative selCatNo becomes a huge size_t and is caught by this test too.
    if (level >= stageCatList.size()) return 0;
    const int n = static_cast<int>(stageCatList[level].size());
    // Rounds up so that a part-filled last row counts: with 5 per row, 12 stages give 16 / 5 = 3
    // rows and 10 give 14 / 5 = 2.
    return (n + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float TitleMgr::rowSize(int /*row*/) { return ROW_HEIGHT; }

Node* TitleMgr::rowView(RecyclingList& list, int row) {
    Node* node = list.obtainRow();
    TitleCellView& view = cellViewFor(*node);
    // The second argument is the row's first stage index; row 2 with 5 per row starts at stage 10.
    view.SetData(stageCatList.at(static_cast<size_t>(selCatNo)), row * numberOfCellsPerRow);
    return node;
}

// Views are keyed by node address, so a node handed out again for another row keeps its bindings
// and click handlers, and only its data is set anew.
TitleCellView& TitleMgr::cellViewFor(Node& rowNode) {
    auto found = cellViews_.find(&rowNode);
    if (found != cellViews_.end()) return *found->second;

    // A fresh copy of the row template: bind its five buttons (copies carry no handlers).
    auto view = std::make_unique<TitleCellView>();
    view->titleMgr = this;
    view->node = &rowNode;
    view->panelMgrs.resize(static_cast<size_t>(numberOfCellsPerRow));
    for (int i = 0; i < numberOfCellsPerRow; ++i) {
        TitleStagePanelMgr& panel = view->panelMgrs[static_cast<size_t>(i)];
        Node* root = rowNode.find("stage" + std::to_string(i));
        panel.titleMgr = this;
        panel.root = root;
        panel.panelImg = root->find("face");
        panel.btn = root->find("btn");
        panel.stageLabelImg = root->find("label");
        panel.stageNameText = panel.stageLabelImg->find("number");
        panel.hintImg = root->find("hint");
        panel.tutoImg = root->find("tuto");
    }
    // The panels live in the vector now, whose storage no longer moves.
    for (TitleStagePanelMgr& panel : view->panelMgrs) {
        TitleStagePanelMgr* raw = &panel;
        bindPlainClick(*panel.btn, [raw] { raw->pushBtn(); }, panel.root);
    }
    // Taken before the move, which leaves view empty; the object itself stays where it is.
    TitleCellView& result = *view;
    cellViews_.emplace(&rowNode, std::move(view));
    return result;
}

TitleStagePanelMgr* TitleMgr::shownStagePanel(int stageIndex) {
    for (auto& [node, view] : cellViews_) {
        // Views of rows no longer shown stay in the map with their old stage numbers, so hidden
        // nodes have to be skipped.
        if (!node->activeInHierarchy()) continue;
        for (TitleStagePanelMgr& panel : view->panelMgrs)
            if (panel.stageNo == stageIndex && panel.root->activeInHierarchy()) return &panel;
    }
    return nullptr;
}

}  // namespace tangrelle
