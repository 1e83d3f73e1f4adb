#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/FirstWindow.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/NodeRenderer.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/RunLog.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlServices.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/WindowFullscreen.h"

namespace tangrelle::sdl {

// Saves what the current screen looks like (drawn afresh, not the last presented frame).
class FrameCapture : public ScreenCapture {
public:
    explicit FrameCapture(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    bool savePng(const std::string& path) override;

private:
    FrontEnd& frontEnd_;
};

struct FrontEnd::Impl {
    explicit Impl(FrontEndConfig c) : config(std::move(c)) {}
    ~Impl();

    FrontEndConfig config;
    std::string exeDir, assetsDir, soundsDir, writableDir;
    RunLog log{config.debug};

    bool videoUp = false, imageUp = false, ttfUp = false;
    bool headless = false, vsync = false;
    bool acceleratedMissing = false;   // config.acceleratedOnly and no such renderer
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool keepsPixels = false;        // see FrontEnd::setWindowKeepsPixels
    bool graphicsLost = false;       // nothing is drawn until the device comes back
    bool rebuildPending = false;     // it came back: the next frame makes the video anew
    int videoRebuilds = 0;
    WindowFullscreen fullscreen;

    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<NodeRenderer> nodeRenderer;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlSystem> system;
    std::unique_ptr<ClipboardShare> share;
    SdlKeyboard keyboard;
    SdlLocalTime localTime;
    ClipboardCodes codes;
    std::unique_ptr<FrameCapture> capture;

    // The first window's place, until the window manager's frame is known (see
    // keepFirstPlacement); a few frames at most.
    std::optional<ScreenRect> firstPlace;
    int firstPlaceFrames = 0;

    Director* director = nullptr;
    bool quit = false;
    int drawW = 0, drawH = 0;

    // The one pointer the game follows: the left mouse button or the first finger.
    bool mouseDown = false;
    std::optional<SDL_FingerID> finger;
    Vec2 lastPointer;
    // Where the held pointer was last seen: window points (mouse) or 0..1 (finger), to be
    // told again in the new pixels when the window changes size under it.
    Vec2 lastHeldAt;
    struct SafeArea { float left = 0, top = 0, right = 0, bottom = 0; };
    SafeArea safeArea;                 // points
    float givenPixelsPerPoint = 0.0f;  // 0: from the window

    // Frame statistics for --debug.
    double debugSeconds = 0.0;
    long debugFrames = 0;
    double debugWork = 0.0;

    void updateViewport();
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    void keepFirstPlacement();
    void pointer(PointerPhase phase, Vec2 pixel);
    Vec2 windowToPixel(float x, float y) const;
    void toggleFullscreen();
    void draw();
    // After a frame is presented: the pictures and texts of the screen the director is about
    // to show (its preview), made for at most WARM_BUDGET_MS a frame.
    void warmPreview();
    static constexpr double WARM_BUDGET_MS = 3.0;
    bool createRenderer(std::string& error);
    // The caches of pictures and texts and the node renderer, for the current renderer.
    void makeDrawing();
    // Every texture of the renderer is gone (SDL_RENDER_DEVICE_RESET): made anew as drawn.
    void remakeTextures();
    // The renderer and everything made with it, freed.
    void dropRenderer();
    // The window and renderer made anew, at the window's size (the old renderer's device is
    // gone with everything made with it); false with the reason when they cannot be.
    bool rebuildVideo(std::string& error);
    void setIcon();
};

}  // namespace tangrelle::sdl
