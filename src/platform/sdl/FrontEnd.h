#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/Services.h"

namespace tangrelle::sdl {

// Everything the desktop front end needs to know before it opens a window.
struct FrontEndConfig {
    std::string assetsDir;                 // empty: looked up (see AssetPaths.h)
    std::string dataDir;                   // empty: the per-user folder of SDL_GetPrefPath
    std::optional<bool> japanese;          // --lang; unset: the system locale decides
    std::string programPath;               // argv[0]: the exe folder when SDL cannot tell
    int windowWidth = 0;                   // in window points; 0: fitted to the screen
    int windowHeight = 0;                  // (see FirstWindow.h)
    bool debug = false;                    // extra diagnostics in the log
    // false: no sound device is opened and audio() must not be used; the caller brings its
    // own Audio on soundsDir() (a page may open sound only after the player's first touch).
    bool openAudio = true;
    // true: no software renderer when the accelerated one cannot start (a page without
    // WebGL, where SDL's software renderer would draw into a 2D canvas at the wrong size);
    // initVideo then fails and acceleratedRendererMissing() tells why.
    bool acceleratedOnly = false;
};

// Rows of RGBA pixels, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;           // width * height * 4
    uint32_t at(int x, int y) const;       // 0xRRGGBBAA
};

// How the loop ends.
struct RunLimits {
    std::string screenshotPath;            // non-empty: save a PNG after `screenshotAfter`
    float screenshotAfter = 0.0f;          // seconds of game time
    long maxFrames = -1;                   // > 0: stop after that many frames
};

// The SDL2 desktop front end: window, renderer, fonts, pictures, sound, input and the
// operating-system services. It is the only code that touches SDL; this header is free of
// SDL types so that main and the tests can use it.
//
// Drawing convention: the window is cleared with a soft background colour, then the
// screen's root and the director's overlay are drawn in layout space, fitted and centred
// by the Viewport rule. Nothing is clipped to the 640 x 1136 layout box, so a node larger
// than the layout covers the spare bands of a wider or taller window. In addition, when the
// root's first child is a picture at least as large as the whole layout (a full-screen
// background), it is scaled up about its centre until it covers the entire window.
class FrontEnd {
public:
    explicit FrontEnd(FrontEndConfig config);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Step 1: the asset, sound and writable folders. false with a message on failure.
    bool initFolders(std::string& error);
    // Step 2: video, window, renderer, fonts and audio. false with a message on failure
    // ("No display available: ..." when there is no display).
    bool initVideo(std::string& error);
    bool acceleratedRendererMissing() const;
    // The window keeps its pixels between frames (after initVideo): frames then draw only
    // where they change.
    void setWindowKeepsPixels(bool keeps);
    // The graphics device lost whatever was drawn or made with it and may come back (a
    // browser's WebGL context lost): frames go on without drawing until it does.
    void graphicsLost();
    // It came back holding nothing: the next frame makes the window and its renderer anew,
    // and with them every picture and text, then draws the whole window.
    void graphicsRestored();
    // Times the window and renderer were made anew since the start.
    int videoRebuilds() const;

    const std::string& assetsDir() const;
    const std::string& writableDir() const;
    const std::string& soundsDir() const;  // empty when no clips were found

    // Services owned by the front end. Valid after initVideo().
    Log& log();
    Audio& audio();
    System& system();
    Share& share();
    Keyboard& keyboard();
    LocalTime& localTime();
    ScreenCapture& capture();
    CodeExchange& codes();

    // Binds the director whose screens are drawn and whose overlay gets the share toast.
    // Sets the director's viewport to the drawable size. Call before director.start().
    void attach(Director& director);

    // Runs frames until the window is closed, a limit is reached or the screenshot is
    // saved. Returns the process exit code.
    int run(const RunLimits& limits);
    // The process ends once this front end is gone: the teardown skips what the operating
    // system does anyway and only slowly (closing the audio device).
    void prepareForProcessExit();

    // One frame: pump events, tick the director by dt, draw and present.
    void frame(float dt);
    // Draws the current screen without ticking or presenting.
    void drawOnly();
    // Baselines for the benchmark: clear + present, and n plain rectangles.
    void presentEmpty();
    void drawPlainRects(int count);
    // The pixels of what was last drawn (the renderer's target).
    RgbaImage readPixels();
    bool savePng(const std::string& path);

    // Queues a left-button mouse event at a window position (points, y down) as the system
    // would; it is handled by the next frame like real input.
    void simulateMouse(PointerPhase phase, float windowX, float windowY);
    // Queues a touch event of finger `finger` at a normalized window position (0..1, y down).
    void simulateFinger(PointerPhase phase, int64_t finger, float x, float y);
    // Queues a key press as the system would (Other is a key the game does not use), with
    // Ctrl or Shift held in the event.
    void simulateKey(Key key, bool ctrl = false, bool shift = false);

    // What the drawing has done so far, for the benchmarks: pictures drawn in the last frame,
    // and pictures rasterized and text lines rendered since the start.
    struct DrawStats {
        int drawnLastFrame = 0;
        long picturesRasterized = 0;
        long textsRendered = 0;
        // Frames drawn, window pixels drawn anew in them (a frame draws only where it
        // differs from the last one when the window keeps its pixels) and times the still
        // layer was drawn anew, since the start.
        long framesDrawn = 0;
        long long redrawnPixels = 0;
        long stillLayerRedraws = 0;
    };
    DrawStats drawStats() const;

    int drawableWidth() const;
    int drawableHeight() const;
    void setWindowSize(int width, int height);
    // The edges of the window that the layout keeps clear (a notch, a home indicator), in
    // points, and the pixels per point when the page knows better than the window (0: the
    // window's drawable size over its size). The layout follows at once.
    void setSafeArea(float left, float top, float right, float bottom, float pixelsPerPoint = 0.0f);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Rasterizes one SVG file with SDL2_image at about width x height (its aspect is kept).
// Nothing on failure. Needs no window.
std::optional<RgbaImage> rasterizeSvgFile(const std::string& path, int width, int height);

}  // namespace tangrelle::sdl
