#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Viewport.h"
#include "ui/BtnMgr.h"

namespace tangrelle {

class SoundMgr;

// The title's transfer window: it shows the progress as a transfer code, copies it (and on
// the page saves it as a file), and takes in a code the player pastes. A code taken in is
// added to the progress at once; closing the window then opens the title again, which reads
// the progress anew.
class TransferPanel : public ButtonTarget {
public:
    TransferPanel(Services& services, TweenRunner& tweens, SoundMgr& sound, Node& parent);
    ~TransferPanel() override;

    void open();
    void close();
    bool isOpen() const { return layer_->active; }
    // The way back (Esc, the page's Back): as the close button.
    void closeLikeItsButton();
    // Its buttons, for the keyboard focus.
    std::vector<BtnMgr*> buttons() const;
    // Takes in a code once the player has given one; Esc closes the window.
    void update();
    // Fits the window between the top edge and the banner of a window of any shape.
    void relayout(const Viewport& viewport);
    void pushBtn(const std::string& btnName) override;

    const std::string& code() const { return code_; }
    std::string message() const;    // the line under the code, "" when none
    Node& layer() { return *layer_; }
    BtnMgr* findButton(const std::string& name) const;

    static constexpr const char* FILE_NAME = "tangrelle-progress.txt";

private:
    void showCode();
    void say(const std::string& text);
    void takeIn(const std::string& text);

    Services& services_;
    SoundMgr& sound_;
    bool japanese_;
    Node* layer_ = nullptr;
    Node* window_ = nullptr;
    Node* codeLines_ = nullptr;
    Node* messageLines_ = nullptr;
    std::vector<std::unique_ptr<BtnMgr>> buttons_;
    std::string code_;
    bool waitingForCode_ = false;
    bool imported_ = false;
};

}  // namespace tangrelle
