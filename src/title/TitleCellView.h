#pragma once

#include <vector>

#include "title/TitleStageData.h"
#include "title/TitleStagePanelMgr.h"

namespace tangrelle {

class TitleMgr;

// One row of the stage grid: five stage buttons, left to right.
class TitleCellView {
public:
    TitleMgr* titleMgr = nullptr;
    Node* node = nullptr;
    std::vector<TitleStagePanelMgr> panelMgrs;

    void SetData(const std::vector<TitleStageData>& list, int startingIndex);
};

}  // namespace tangrelle
