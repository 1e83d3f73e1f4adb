#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Toast.h"
#include "platform/sdl/LinkLauncher.h"

namespace tangrelle::sdl {

// True when the game speaks Japanese: the --lang flag if given, else the first preferred
// locale of the system (LANG as a last resort).
bool detectJapanese(std::optional<bool> flag);
bool localeIsJapanese(const std::string& locale);   // "ja", "ja_JP.UTF-8", "ja-JP"

class SdlSystem : public System {
public:
    // `linkCommand`: the program that opens links (see LinkLauncher).
    SdlSystem(bool japanese, std::string readOnlyDir, std::string writableDir, Log& log,
              std::string linkCommand = LinkLauncher::DESKTOP_COMMAND);
    bool isJapanese() const override { return japanese_; }
    // A link the browser cannot be started for is logged and handed to the fallback (the
    // front end copies it to the clipboard and says so), so the press does not do nothing.
    // The failure may be noticed a few frames later, in update().
    void openUrl(const std::string& url) override;
    void setLinkFallback(std::function<void(const std::string& url)> fallback) { fallback_ = std::move(fallback); }
    void update(float dt) { links_.update(dt); }
    std::string readOnlyDir() const override { return readOnly_; }
    std::string writableDir() const override { return writable_; }
    void setClipboard(const std::string& text) override;
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) override;
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;

private:
    bool japanese_;
    std::string readOnly_, writable_;
    Log& log_;
    std::function<void(const std::string&)> fallback_;
    LinkLauncher links_;
};

// Keys that went down since the last reset (the frame loop resets it before each frame's
// events). Ctrl is taken from the key events themselves, not from the keyboard's state after
// the queue is drained: a quick Ctrl+Z whose Ctrl is already up again by then still counts.
class SdlKeyboard : public Keyboard {
public:
    bool wentDown(Key key) const override { return down_.count(key) != 0; }
    bool ctrlHeld() const override { return ctrl_; }
    void reset() {
        down_.clear();
        ctrl_ = false;
    }
    void keyDown(Key key, bool withCtrl) {
        down_.insert(key);
        ctrl_ = ctrl_ || withCtrl;
    }

private:
    std::set<Key> down_;
    bool ctrl_ = false;
};

// Transfer codes on the desktop: copied to the clipboard, and taken from it when asked for.
// No files: a desktop player copies and pastes the code, or uses --export-progress.
class ClipboardCodes : public CodeExchange {
public:
    void copy(const std::string& text) override;
    bool savesFiles() const override { return false; }
    void saveFile(const std::string&, const std::string&) override {}
    void askForCode(bool japanese) override;
    std::optional<std::string> takeCode() override;

private:
    std::optional<std::string> pending_;
};

class SdlLocalTime : public LocalTime {
public:
    std::string format(const std::string& pattern) const override;
};

// The desktop's share sheet: the text (and link) go to the clipboard and a short toast on the
// overlay says so; the picture path is only logged.
class ClipboardShare : public Share {
public:
    ClipboardShare(System& system, Log& log) : system_(system), log_(log) {}
    ~ClipboardShare() override;
    void share(const std::string& text, const std::string& link,
               const std::string& imagePath) override;
    // A link that could not be opened: copied to the clipboard, and the toast shows it
    // under its caption, a little longer than a share's, so it can be read.
    void copyLink(const std::string& url);
    void setOverlay(Node* overlay) { overlay_ = overlay; }
    void update(float dt);            // fades and removes the toast

    static constexpr float TOAST_SECONDS = 2.0f;
    static constexpr float LINK_TOAST_SECONDS = 4.0f;
    static std::string clipboardText(const std::string& text, const std::string& link);

private:
    void showToast(const std::string& text, float height, float textSize, float seconds);
    System& system_;
    Log& log_;
    Node* overlay_ = nullptr;
    Toast toast_;
};

}  // namespace tangrelle::sdl
