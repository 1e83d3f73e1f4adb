#pragma once

#include <string>

#include "platform/Node.h"
#include "platform/Tween.h"

namespace tangrelle {

// A screen controller that receives the names of its press-animated buttons.
class ButtonTarget {
public:
    virtual ~ButtonTarget() = default;
    virtual void pushBtn(const std::string& btnName) = 0;
};

// A named button with touch feedback: style 0 shrinks to 0.9 while pressed and springs back
// on release; any other style swaps to the pressed picture. The release (delivered to the
// pressed button wherever the finger is) hands the name to the screen's controller. Drags
// are swallowed so that a scroll area around the button does not take them.
//
// The handler is installed on btnImg and refers to this object: keep the BtnMgr at a stable
// address (hold it by unique_ptr) for as long as the node lives.
class BtnMgr {
public:
    BtnMgr(Node& btnImg, std::string btnName, TweenRunner& tweens, int type = 0);
    BtnMgr(const BtnMgr&) = delete;
    BtnMgr& operator=(const BtnMgr&) = delete;
    ~BtnMgr();

    ButtonTarget* gameMgr = nullptr;
    ButtonTarget* titleMgr = nullptr;
    std::string btnName;
    Node* btnImg;
    std::string btnNormalSp, btnDownSp;
    bool isEnable = true;
    int type = 0;

    void setEnable(bool flg);

    // What a finger does; also used by desktop keys that stand for a press and release.
    void press();
    void release();

    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float SPRING_SECONDS = 0.2f;
    static constexpr float DISABLED_ALPHA = 0.5f;

private:
    TweenRunner& tweens_;
    SequenceRef spring_;
};

}  // namespace tangrelle
