#pragma once

#include "platform/Node.h"
#include "title/TitleStageData.h"

namespace tangrelle {

class TitleMgr;

// One stage button of the stage grid. Rows are recycled, so setInfo sets every element
// it manages each time.
class TitleStagePanelMgr {
public:
    TitleMgr* titleMgr = nullptr;
    Node* root = nullptr;   // the whole button, hidden when it has no record
    Node* stageNameText = nullptr;
    Node* panelImg = nullptr;
    Node* btn = nullptr;
    Node* hintImg = nullptr;
    Node* tutoImg = nullptr;
    Node* stageLabelImg = nullptr;
    int stageNo = 0;

    // Label plate positions for stage numbers of one, two and three digits.
    static constexpr Vec2 LABEL_POSI_1{3, -32};
    static constexpr Vec2 LABEL_POSI_2{-11, -32};
    static constexpr Vec2 LABEL_POSI_3{-24, -32};

    // nullptr: no record for this button (a short last row); the button is then hidden.
    void setInfo(const TitleStageData* data);
    void pushBtn();
    void setCurrent();
};

}  // namespace tangrelle
