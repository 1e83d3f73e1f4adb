#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputDispatcher.h"
#include "platform/Screen.h"
#include "platform/Toast.h"

namespace tangrelle {

// Runs the current screen: builds screens by scene name, feeds them pointer events and
// frame ticks, and switches screens at the end of the frame in which it was asked.
class Director : public SceneSwitcher {
public:
    using Factory = std::function<std::unique_ptr<Screen>(Services&, const Viewport&)>;

    Director();
    ~Director() override;

    void registerScene(const std::string& name, Factory factory);
    void setServices(Services& services);        // before start()
    void start(const std::string& sceneName);    // builds and opens the first screen now
    void switchScene(const std::string& sceneName) override;

    // The screen is laid out again for a new shape at the start of the next tick.
    void setViewport(Viewport viewport) { viewport_ = viewport; }
    const Viewport& viewport() const { return viewport_; }

    // Queued, then handled at the start of the next tick in arrival order.
    void queuePointer(PointerPhase phase, Vec2 pixel);
    void queueKey(KeyPress key);
    void queueWheel(float dy);

    void tick(float dt);
    // The way back (Screen::back), between frames or from the Esc key during a tick. A
    // switch under way or a full-screen overlay (an ad) takes it and nothing happens.
    bool back();
    // Destroys the current screen now (shutdown, while the services still exist).
    void stop();

    Screen* screen() { return screen_.get(); }
    const std::string& sceneName() const { return sceneName_; }
    long frameCount() const { return frames_; }
    // Drawn above the screen and hit first (the simulated ads' overlays); survives switches.
    Node& overlay() { return overlay_; }

    // A short message to the player on the overlay (a toast) that fades out by itself.
    void showNotice(const std::string& text);
    const Node* notice() const { return notice_.node(); }
    static constexpr float NOTICE_SECONDS = 4.0f;
    static constexpr float NOTICE_BELOW_TOP = 148.0f;   // layout units under the top edge
    static constexpr float NOTICE_LINE_HEIGHT = 32.0f;   // each line after the first
    // While the window is sideways (Viewport::sideways) the screen is paused under a notice
    // that asks to turn the phone upright; it goes on when turned back.
    bool paused() const { return turnNotice_ != nullptr; }
    const Node* turnNotice() const { return turnNotice_; }
    // How often the store is asked to write again what it could not write.
    static constexpr float FLUSH_INTERVAL = 1.0f;

private:
    void buildScreen(const std::string& name);
    void followViewport();
    void showTurnNotice(bool shown);

    std::map<std::string, Factory> factories_;
    Services* services_ = nullptr;
    Viewport viewport_;
    Viewport laidOut_;            // the shape the screen was last laid out for
    Node* turnNotice_ = nullptr;  // on the overlay while sideways
    std::unique_ptr<Screen> screen_;
    std::string sceneName_, pendingScene_;
    void deliverKey(const KeyPress& key);
    // A full-window picture on the overlay (a simulated ad) in front of the screen, or null.
    Node* overlayCover();

    // Pointer events and keys in arrival order.
    struct Pending {
        PointerPhase phase = PointerPhase::Press;
        Vec2 pixel;
        bool isKey = false;
        KeyPress key;
    };
    std::vector<Pending> pointer_;
    float wheel_ = 0.0f;
    InputDispatcher input_, overlayInput_;
    bool gestureOnOverlay_ = false;
    Node overlay_{"overlay"};
    Toast notice_;
    float sinceFlush_ = 0.0f;
    long frames_ = 0;
};

}  // namespace tangrelle
