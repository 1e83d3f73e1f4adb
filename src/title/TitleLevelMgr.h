#pragma once

#include <vector>

#include "platform/Node.h"

namespace tangrelle {

class TitleMgr;

// One entry of the level list: level number, stage range, cleared count with its
// percentage (or the completion look), board-size and rotation pictures.
class TitleLevelMgr {
public:
    TitleMgr* titleMgr = nullptr;
    int levelNo = 0;
    Node* levelImg = nullptr;
    Node* clearLogoImg = nullptr;
    Node* panelImg = nullptr;
    Node* rotateImg = nullptr;
    Node* stageNoText = nullptr;
    Node* clearPercentText = nullptr;
    std::vector<Node*> clearPercentRim;   // dark copies behind the text, shown when complete

    void setInfo(int selNo, int clearCount);
    void pushBtn();
};

}  // namespace tangrelle
