// One entry of the title's level list: its numbers and completion, and its press.
#include "title/TitleLevelMgr.h"

#include "rules/Const.h"
#include "title/TitleMgr.h"
#include "title/TitleStageRecords.h"

namespace tangrelle {

// Called from readOrInitialiseProgress(), after open() has bound titleMgr and the nodes, which are
// used here unchecked.
void TitleLevelMgr::setInfo(int selNo, int clearCount) {
    const int count = Const::retMondaiCount(selNo);
    levelNo = selNo;
    // Picture numbers are shifted by one: selNo 0 takes numberSps[1]. at() throws if the list is
    // too short.
    levelImg->setPicture(titleMgr->numberSps.at(static_cast<size_t>(selNo + 1)));
    clearPercentText->setText(levelClearText(clearCount, count));
    if (clearCount == count) {
        clearPercentText->text->color = Const::ColorConverter(TitleMgr::CL_LEVEL_COMPLETE, 1.0f);
        clearLogoImg->active = true;
    } else {
        clearLogoImg->active = false;
    }
    // The rims copy the string just set on clearPercentText, so this must follow that setText().
    // They show only when clearCount equals count.
    for (Node* rim : clearPercentRim) {
        rim->setText(clearPercentText->text->value);
        rim->active = clearCount == count;
    }
    panelImg->setPicture(titleMgr->panelCountSps.at(static_cast<size_t>(levelSizePicture(selNo))));
    rotateImg->setPicture(
        titleMgr->panelRotateSps.at(static_cast<size_t>(levelRotatePicture(selNo))));
    stageNoText->setText(levelRangeText(selNo));
}

void TitleLevelMgr::pushBtn() {
    if (titleMgr) titleMgr->pushCategory(levelNo);
}

}  // namespace tangrelle
