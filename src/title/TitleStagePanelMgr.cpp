// One button of the title's stage grid: locked, cleared or latest looks, its badges and press.
#include "title/TitleStagePanelMgr.h"

#include <string>

#include "title/TitleMgr.h"

namespace tangrelle {

void TitleStagePanelMgr::setInfo(const TitleStageData* data) {
    if (!data) {
        // Never happens with the shipped stage counts (all multiples of five).
        if (root) root->active = false;
        return;
    }
    if (root) root->active = true;
    titleMgr->services().log.write(std::to_string(data->stageNo));
    // Keeps the index inside the level, since pushBtn hands this value to pushStage, while the
    // text shows the number over all levels. With stageIndex 2 and data->stageNo 12, a press sends
    // 2 and the button reads "13".
    stageNo = data->stageIndex;
    stageNameText->setText(std::to_string(data->stageNo + 1));
    // The limits compare the 0-based number, but the text is one higher: 8 shows "9" and takes the
    // one-digit place, 9 shows "10" and takes the two-digit one, 99 shows "100".
    if (data->stageNo <= 8) {
        stageLabelImg->position = LABEL_POSI_1;
    } else if (data->stageNo <= 98) {
        stageLabelImg->position = LABEL_POSI_2;
    } else {
        stageLabelImg->position = LABEL_POSI_3;
    }

    bool playable = true;
    if (data->clearKbn == TitleStageData::CLEAR_LATEST) {
        panelImg->setPicture(titleMgr->stageLatestSp);
    } else if (data->clearKbn == TitleStageData::CLEAR_CLEARED) {
        panelImg->setPicture(titleMgr->stageClearSp);
    } else {
        // Every code other than latest and cleared ends here as locked, and the button, label and
        // number are then hidden together.
        panelImg->setPicture(titleMgr->stageLockSp);
        playable = false;
    }
    btn->active = playable;
    stageLabelImg->active = playable;
    stageNameText->active = playable;

    switch (data->badgeKbn) {
        case TitleStageData::BADGE_HINT:
            hintImg->active = true;
            // A cleared stage shows the "on" badge; a locked or latest one shows the "off" badge.
            hintImg->setPicture(data->clearKbn == TitleStageData::CLEAR_CLEARED
                                    ? titleMgr->hintOnBadge
                                    : titleMgr->hintOffBadge);
            tutoImg->active = false;
            break;
        case TitleStageData::BADGE_TUTORIAL:
            hintImg->active = false;
            tutoImg->active = true;
            break;
        case TitleStageData::BADGE_NONE:
            hintImg->active = false;
            tutoImg->active = false;
            break;
        default:
            break;
    }
}

void TitleStagePanelMgr::pushBtn() {
    if (titleMgr) titleMgr->pushStage(stageNo);
}

// Changes only the panel picture and the press; label, number, badges and stageNo stay as the last
// setInfo left them.
void TitleStagePanelMgr::setCurrent() {
    panelImg->setPicture(titleMgr->stageClearSp);
    btn->active = true;
}

}  // namespace tangrelle
