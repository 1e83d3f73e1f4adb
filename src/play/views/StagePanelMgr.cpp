// The view of one board cell: free, placed, hint or blocked looks, its outline and corner marker.
#include "play/views/StagePanelMgr.h"

#include "rules/Const.h"

namespace tangrelle {

namespace {
// Looks the part up by path and adds it when absent, so the methods below can use the stored
// pointers without a check.
Node* child(Node& parent, const char* path) {
    Node* n = parent.findPath(path);
    return n ? n : parent.addChild(path);  // a template without the part still works
}
constexpr Color WHITE_TINT{1, 1, 1, StagePanelMgr::TINT_ALPHA};
constexpr Color YELLOW_TINT{1, 1, 0, StagePanelMgr::TINT_ALPHA};
}  // namespace

// The flash, eyes and mouth hang under the base, so scaling or hiding the base acts on the whole
// body. The collider, corner marker and lines hang under the root and are switched one by one.
StagePanelMgr::StagePanelMgr(Node& r, const PanelPictures& pictures, TweenRunner& tweens)
    : root(&r), tweens_(tweens), pictures_(pictures) {
    stagePanelBaseImg = child(r, "base");
    flashImg = child(*stagePanelBaseImg, "flash");
    stagePanelShiroEyeLImg = child(*stagePanelBaseImg, "eyeL");
    stagePanelShiroEyeRImg = child(*stagePanelBaseImg, "eyeR");
    stagePanelMouthImg = child(*stagePanelBaseImg, "mouth");
    colObj = child(r, "col");
    cornerFlashImg = child(r, "corner");
    lineUImg = child(r, "lineU");
    lineDImg = child(r, "lineD");
    lineLImg = child(r, "lineL");
    lineRImg = child(r, "lineR");
}

// The negative x scale is what mirrors the left eye, so code that scales the eyes has to keep that
// sign.
void StagePanelMgr::setEyeScale(float s) {
    stagePanelShiroEyeLImg->scale = {-s, s};
    stagePanelShiroEyeRImg->scale = {s, s};
}

void StagePanelMgr::setInit() {
    // Both animations end before the scales are reset; one still running would go on writing over
    // the values set here.
    if (settle_) settle_->kill();
    if (eyes_) eyes_->kill();
    stagePanelBaseImg->scale = {0, 0};
    stagePanelBaseImg->active = false;
    setEyeScale(1.0f);
    flashImg->color = WHITE_TINT;
    colObj->active = true;
    setCorner(false);
}

// Each decimal digit of kbn switches one line: thousands up, hundreds down, tens left, units
// right. 1010 shows the upper and left lines: 1010 is within 1000 to 1999, 1010 % 100 = 10 is
// within 10 to 19, and the other two tests fail.
void StagePanelMgr::setLine(int kbn) {
    lineUImg->active = kbn >= 1000 && kbn <= 1999;
    lineDImg->active = kbn % 1000 >= 100 && kbn % 1000 <= 199;
    lineLImg->active = kbn % 100 >= 10 && kbn % 100 <= 19;
    lineRImg->active = kbn % 10 == 1;
}

// Records the kind and shape class, then dresses the body and lets it settle to full size. Kinds
// other than panel, hint and block change the record only and leave the look as it was.
void StagePanelMgr::setHaiti(int kbn, int panelIndex) {
    panelKbn = kbn;
    panelNo = panelIndex;
    if (kbn == Const::PANEL_KBN_PANEL || kbn == Const::PANEL_KBN_HINT) {
        colObj->active = false;
        flashImg->color = kbn == Const::PANEL_KBN_HINT ? YELLOW_TINT : WHITE_TINT;
        // From here on a hint counts as an ordinary panel, so clearAnime picks its eyes by shape
        // class; only the yellow tint still tells them apart.
        if (kbn == Const::PANEL_KBN_HINT) panelKbn = Const::PANEL_KBN_PANEL;
        stagePanelBaseImg->picture = PanelPictures::at(pictures_.panelBaseSps, panelIndex);
        stagePanelMouthImg->picture = PanelPictures::at(pictures_.panelMouthSps, panelIndex);
        stagePanelShiroEyeLImg->picture = PanelPictures::at(pictures_.panelEyeOpenSps, panelIndex);
        stagePanelShiroEyeRImg->picture = stagePanelShiroEyeLImg->picture;
        // A placed panel starts at 1.2 and shrinks to 1, while a blocked cell starts at 0 and
        // grows to 1 through the same tween below.
        stagePanelBaseImg->scale = {PLACED_START_SCALE, PLACED_START_SCALE};
    } else if (kbn == Const::PANEL_KBN_BLOCK) {
        colObj->active = false;
        stagePanelBaseImg->picture = pictures_.panelBlockBaseSp;
        stagePanelMouthImg->picture = pictures_.panelBlockMouthSp;
        stagePanelShiroEyeLImg->picture = pictures_.panelBlockEyeCloseSp;
        stagePanelShiroEyeRImg->picture = pictures_.panelBlockEyeCloseSp;
        flashImg->color = WHITE_TINT;
        stagePanelBaseImg->scale = {0, 0};
    } else {
        return;
    }
    // A corner that gets covered or blocked is no corner any more: its marker must not go on
    // flashing over the body (the refresh only switches off free and corner cells).
    setCorner(false);
    stagePanelBaseImg->active = true;
    // Two tweens on the same scale would fight, so the earlier one ends before the new one starts.
    if (settle_) settle_->kill();
    settle_ = tweens_.play(tween::scaleTo(*stagePanelBaseImg, 1.0f, SETTLE_SECONDS));
}

// Sets the final scale directly, so a settle tween still running has to end first. Any kind other
// than panel gets the blocked look, and panelNo then keeps its old value.
void StagePanelMgr::showStored(int kind, int shapeClass) {
    if (settle_) settle_->kill();
    setCorner(false);
    colObj->active = false;
    stagePanelBaseImg->active = true;
    stagePanelBaseImg->scale = {1, 1};
    panelKbn = kind;
    if (kind == Const::PANEL_KBN_PANEL) {
        panelNo = shapeClass;
        stagePanelBaseImg->picture = PanelPictures::at(pictures_.panelBaseSps, shapeClass);
        stagePanelMouthImg->picture = PanelPictures::at(pictures_.panelMouthSps, shapeClass);
        stagePanelShiroEyeLImg->picture = PanelPictures::at(pictures_.panelEyeOpenSps, shapeClass);
        stagePanelShiroEyeRImg->picture = stagePanelShiroEyeLImg->picture;
        // A stored panel comes from a hint, so it gets the same tint setHaiti gives one.
        flashImg->color = YELLOW_TINT;
    } else {
        stagePanelBaseImg->picture = pictures_.panelBlockBaseSp;
        stagePanelMouthImg->picture = pictures_.panelBlockMouthSp;
        stagePanelShiroEyeLImg->picture = pictures_.panelBlockEyeCloseSp;
        stagePanelShiroEyeRImg->picture = pictures_.panelBlockEyeCloseSp;
        flashImg->color = WHITE_TINT;
    }
}

void StagePanelMgr::setCorner(bool flg) {
    cornerFlg = flg;
    if (!flg) {
        if (cornerFlashSeq && cornerFlashSeq->isPlaying()) cornerFlashSeq->kill();
        cornerFlashImg->active = false;
        return;
    }
    if (cornerFlashSeq) cornerFlashSeq->kill();  // never two flashes on one cell
    cornerFlashImg->color = Color{1, 1, 1, 0};
    cornerFlashImg->active = true;
    cornerFlashSeq = tweens_.sequence();
    // One cycle takes 0.3 + 0.7 = 1 second and ends as transparent as it began, so the repeat
    // shows no jump. It runs until setCorner ends it.
    cornerFlashSeq->append(tween::colorTo(*cornerFlashImg, Color{1, 1, 1, 1}, 0.3f))
        .append(tween::colorTo(*cornerFlashImg, Color{1, 1, 1, 0}, 0.7f))
        .loops(-1);
}

// Makes the eyes pop open: from half size to 1.2 in 0.2 seconds, then back to 1 in 0.5. A blocked
// cell swaps its closed eyes for open ones first. This relies on panelKbn and panelNo from the
// last setHaiti or showStored.
void StagePanelMgr::clearAnime() {
    const std::string& eye = panelKbn == Const::PANEL_KBN_BLOCK
                                 ? pictures_.panelBlockEyeOpenSp
                                 : PanelPictures::at(pictures_.panelEyeOpenSps, panelNo);
    stagePanelShiroEyeLImg->picture = eye;
    stagePanelShiroEyeRImg->picture = eye;
    setEyeScale(0.5f);
    if (eyes_) eyes_->kill();
    eyes_ = tweens_.sequence();
    // Each join runs beside the append before it, which keeps both eyes in step.
    eyes_->append(tween::scaleTo(*stagePanelShiroEyeLImg, Vec2{-1.2f, 1.2f}, 0.2f))
        .join(tween::scaleTo(*stagePanelShiroEyeRImg, Vec2{1.2f, 1.2f}, 0.2f))
        .append(tween::scaleTo(*stagePanelShiroEyeLImg, Vec2{-1.0f, 1.0f}, 0.5f))
        .join(tween::scaleTo(*stagePanelShiroEyeRImg, Vec2{1.0f, 1.0f}, 0.5f));
}

}  // namespace tangrelle
