// A press-animated button shared by the play and title screens.
#include "ui/BtnMgr.h"

namespace tangrelle {

BtnMgr::BtnMgr(Node& img, std::string name, TweenRunner& tweens, int style)
    : btnName(std::move(name)), btnImg(&img), type(style), tweens_(tweens) {
    // The released look is whatever picture the node has now, so it must be set before the button
    // is made.
    btnNormalSp = img.picture;
    btnImg->onPointer = [this](Node&, const PointerEvent& e) {
        switch (e.phase) {
            case PointerPhase::Press: press(); break;
            case PointerPhase::Release: release(); break;
            case PointerPhase::Drag: break;
            case PointerPhase::Cancel:
                // The gesture was taken away: look released, but do not act.
                if (isEnable && type == 0) btnImg->scale = {1, 1};
                if (isEnable && type != 0) btnImg->picture = btnNormalSp;
                break;
        }
        return true;
    };
}

BtnMgr::~BtnMgr() {
    // The spring runs in the shared TweenRunner and would otherwise go on after the button is
    // gone.
    if (spring_) spring_->kill();
}

void BtnMgr::press() {
    if (!isEnable) return;
    if (type != 0) {
        btnImg->picture = btnDownSp;
    } else {
        // A quick second press stops the spring of the last release, which would pull the scale
        // back to 1 under the finger.
        if (spring_) spring_->kill();
        btnImg->scale = {PRESSED_SCALE, PRESSED_SCALE};
    }
}

void BtnMgr::release() {
    if (!isEnable) return;
    if (type != 0) {
        btnImg->picture = btnNormalSp;
    } else {
        if (spring_) spring_->kill();
        spring_ = tweens_.play(tween::scaleTo(*btnImg, 1.0f, SPRING_SECONDS, Ease::OutBack));
    }
    // gameMgr comes first; titleMgr gets the name only when gameMgr is null. The call is the last
    // step, after the released look is set or its spring started.
    if (gameMgr) {
        gameMgr->pushBtn(btnName);
    } else if (titleMgr) {
        titleMgr->pushBtn(btnName);
    }
}

void BtnMgr::setEnable(bool flg) {
    isEnable = flg;
    btnImg->color = Color{1, 1, 1, flg ? 1.0f : DISABLED_ALPHA};
}

}  // namespace tangrelle
