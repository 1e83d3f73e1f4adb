#pragma once

#include "platform/Node.h"
#include "platform/Tween.h"
#include "play/views/PanelPictures.h"

namespace tangrelle {

// The view of one board cell: outline segments, the body with eyes, mouth and tint when a
// panel covers it or it is blocked, and the flashing corner marker. Its collider (colObj) is
// what the dragged panel detects.
class StagePanelMgr {
public:
    // `root` is a copy of the cell template (see GameLayout): children "free", "lineU",
    // "lineD", "lineL", "lineR", "col", "base" (with "flash", "eyeL", "eyeR", "mouth") and
    // "corner".
    StagePanelMgr(Node& root, const PanelPictures& pictures, TweenRunner& tweens);
    StagePanelMgr(const StagePanelMgr&) = delete;
    StagePanelMgr& operator=(const StagePanelMgr&) = delete;

    Node* root;
    Node* stagePanelBaseImg;
    Node* stagePanelShiroEyeLImg;
    Node* stagePanelShiroEyeRImg;
    Node* stagePanelMouthImg;
    Node* colObj;
    Node* cornerFlashImg;
    Node* flashImg;
    Node *lineUImg, *lineDImg, *lineLImg, *lineRImg;
    bool cornerFlg = false;
    SequenceRef cornerFlashSeq;
    int panelKbn = 0;
    int panelNo = 0;

    void setInit();
    void setLine(int kbn);
    void setHaiti(int kbn, int panelIndex);
    void setCorner(bool flg);
    void clearAnime();

    // Shows a stored cell at once, without the pop-in (board restore): kind 1 with shape
    // class c as a hint panel, kind 2 as a blocked cell.
    void showStored(int kind, int shapeClass);

    // Both eyes at one scale (the left eye is the right one mirrored).
    void setEyeScale(float s);

    static constexpr float TINT_ALPHA = 0.6f;
    static constexpr float SETTLE_SECONDS = 0.2f;
    static constexpr float PLACED_START_SCALE = 1.2f;

private:
    TweenRunner& tweens_;
    const PanelPictures& pictures_;
    SequenceRef settle_, eyes_;
};

}  // namespace tangrelle
