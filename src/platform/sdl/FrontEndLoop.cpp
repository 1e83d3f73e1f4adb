#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/sdl/FrontEndImpl.h"

namespace tangrelle::sdl {

namespace {

// The longest step the game ever sees: after a two-second stall it moves on by 0.1 s instead of
// jumping.
constexpr float MAX_DT = 0.1f;
constexpr float FIXED_DT = 1.0f / 60.0f;
// With --debug, the first frames say when they were presented (start-up measurements).
constexpr long TIMED_FRAMES = 60;

// Milliseconds on the system's monotonic clock, comparable between processes.
double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game's keys and the SDL key codes that stand for them; the first code of a key is
// the one a simulated press sends.
struct KeyCode {
    Key key;
    SDL_Keycode code;
};
constexpr KeyCode KEY_CODES[] = {
    {Key::A, SDLK_a},          {Key::Z, SDLK_z},           {Key::Escape, SDLK_ESCAPE},
    {Key::F11, SDLK_F11},      {Key::Left, SDLK_LEFT},     {Key::Right, SDLK_RIGHT},
    {Key::Up, SDLK_UP},        {Key::Down, SDLK_DOWN},     {Key::Tab, SDLK_TAB},
    {Key::Enter, SDLK_RETURN}, {Key::Enter, SDLK_KP_ENTER}, {Key::Space, SDLK_SPACE},
    {Key::Backspace, SDLK_BACKSPACE}, {Key::Delete, SDLK_DELETE},
    {Key::Digit0, SDLK_0},     {Key::Digit1, SDLK_1},      {Key::Digit2, SDLK_2},
    {Key::Digit3, SDLK_3},     {Key::Digit4, SDLK_4},      {Key::Digit5, SDLK_5},
    {Key::Digit6, SDLK_6},     {Key::Digit7, SDLK_7},      {Key::Digit8, SDLK_8},
    {Key::Digit9, SDLK_9},     {Key::Digit0, SDLK_KP_0},   {Key::Digit1, SDLK_KP_1},
    {Key::Digit2, SDLK_KP_2},  {Key::Digit3, SDLK_KP_3},   {Key::Digit4, SDLK_KP_4},
    {Key::Digit5, SDLK_KP_5},  {Key::Digit6, SDLK_KP_6},   {Key::Digit7, SDLK_KP_7},
    {Key::Digit8, SDLK_KP_8},  {Key::Digit9, SDLK_KP_9},   {Key::R, SDLK_r},
    {Key::U, SDLK_u},          {Key::H, SDLK_h},           {Key::I, SDLK_i},
    {Key::C, SDLK_c},          {Key::F1, SDLK_F1},         {Key::Question, SDLK_SLASH},
    {Key::Question, SDLK_QUESTION},
};

Key keyOf(SDL_Keycode code) {
    for (const KeyCode& k : KEY_CODES)
        if (k.code == code) return k.key;
    return Key::Other;
}

SDL_Keycode codeOf(Key key) {
    for (const KeyCode& k : KEY_CODES)
        if (k.key == key) return k.code;
    return SDLK_q;
}

// Sleeps until the performance counter reaches `until`, in short steps that look for a quit
// request (the window closed), so that quitting does not wait for the rest of the frame.
void waitUnlessQuit(Uint64 until) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= until) return;
        // Pumping only collects events into the queue, and the peek leaves a quit request there,
        // so the next pumpEvents() still finds it and sets `quit`.
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return;
        // Sleeps last 2 ms at most. A remainder below 1 ms is cut to SDL_Delay(0), so the end of
        // the wait is polled rather than overslept: with 0.7 ms left the loop just goes round
        // again.
        const double leftMs = static_cast<double>(until - now) * 1000.0 / static_cast<double>(freq);
        SDL_Delay(static_cast<Uint32>(std::clamp(leftMs, 0.0, 2.0)));
    }
}

}  // namespace

void FrontEnd::Impl::updateViewport() {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        if ((w != drawW || h != drawH) && pictures) {
            // A new size draws every picture at a new pixel size: drop the old rasters.
            if (drawW != 0) {
                pictures->clear();
                texts->clear();
            }
        }
        drawW = w;
        drawH = h;
    }
    if (director && drawW > 0 && drawH > 0) {
        Viewport v;
        v.pixelWidth = static_cast<float>(drawW);
        v.pixelHeight = static_cast<float>(drawH);
        int ww = 0, wh = 0;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        const float ppp = givenPixelsPerPoint > 0.0f ? givenPixelsPerPoint
                          : ww > 0                   ? static_cast<float>(drawW) / static_cast<float>(ww)
                                                     : 1.0f;
        v.pixelsPerPoint = ppp;
        // Insets larger than the window leave it whole rather than nothing.
        const float l = safeArea.left * ppp, r = safeArea.right * ppp;
        const float t = safeArea.top * ppp, b = safeArea.bottom * ppp;
        if (l + r < v.pixelWidth / 2.0f && t + b < v.pixelHeight / 2.0f) {
            v.insetLeft = l;
            v.insetRight = r;
            v.insetTop = t;
            v.insetBottom = b;
        }
        const bool changed = !(v == director->viewport());
        director->setViewport(v);
        // A held pointer is told again where it is in the new frame, so that what it holds
        // follows the finger instead of keeping the old frame's place.
        if (changed && mouseDown) pointer(PointerPhase::Drag, windowToPixel(lastHeldAt.x, lastHeldAt.y));
        if (changed && finger)
            pointer(PointerPhase::Drag, {lastHeldAt.x * static_cast<float>(drawW),
                                         (1.0f - lastHeldAt.y) * static_cast<float>(drawH)});
    }
}

Vec2 FrontEnd::Impl::windowToPixel(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // Window points are scaled to drawable pixels and y is turned upwards. In a 480 x 852 window
    // with 960 x 1704 pixels, a click at (100, 200) becomes (200, 1704 - 400) = (200, 1304). An
    // unknown window size leaves the scale at 1.
    const float rx = ww > 0 ? static_cast<float>(drawW) / static_cast<float>(ww) : 1.0f;
    const float ry = wh > 0 ? static_cast<float>(drawH) / static_cast<float>(wh) : 1.0f;
    return {x * rx, static_cast<float>(drawH) - y * ry};
}

void FrontEnd::Impl::pointer(PointerPhase phase, Vec2 pixel) {
    // Remembered because a lost focus brings no position of its own: the Cancel is then sent from
    // here.
    lastPointer = pixel;
    if (director) director->queuePointer(phase, pixel);
}

void FrontEnd::Impl::toggleFullscreen() {
    fullscreen.toggle(window);
    updateViewport();
}

void FrontEnd::Impl::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        // What was drawn into textures is gone: the still layer is drawn anew.
        if (nodeRenderer) nodeRenderer->targetsLost();
        break;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone, the pictures' and texts' too: they are made anew as drawn.
        remakeTextures();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            updateViewport();
        // A gesture the window can no longer follow is cancelled where it was last seen.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown || finger)) {
            pointer(PointerPhase::Cancel, lastPointer);
            mouseDown = false;
            finger.reset();
        }
        break;
    case SDL_KEYDOWN: {
        const Key key = keyOf(e.key.keysym.sym);
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        // A held arrow repeats (a panel or the focus goes on moving); other keys act once.
        const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
        if (e.key.repeat && !arrow) break;
        if (director && key != Key::Other && key != Key::F11) director->queueKey(KeyPress{key, ctrl, shift});
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        keyboard.keyDown(key, ctrl);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger || mouseDown)
            break;
        mouseDown = true;
        lastHeldAt = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        pointer(PointerPhase::Press, windowToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
        lastHeldAt = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        pointer(PointerPhase::Drag, windowToPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
        mouseDown = false;
        pointer(PointerPhase::Release, windowToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || !director) break;
        float dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        if (dy != 0.0f) director->queueWheel(dy);
        break;
    }
    case SDL_FINGERDOWN:
        if (finger || mouseDown) break;   // one pointer only
        finger = e.tfinger.fingerId;
        lastHeldAt = {e.tfinger.x, e.tfinger.y};
        pointer(PointerPhase::Press, {e.tfinger.x * static_cast<float>(drawW), (1.0f - e.tfinger.y) * static_cast<float>(drawH)});
        break;
    case SDL_FINGERMOTION:
        if (!finger || *finger != e.tfinger.fingerId) break;
        lastHeldAt = {e.tfinger.x, e.tfinger.y};
        pointer(PointerPhase::Drag, {e.tfinger.x * static_cast<float>(drawW), (1.0f - e.tfinger.y) * static_cast<float>(drawH)});
        break;
    case SDL_FINGERUP:
        if (!finger || *finger != e.tfinger.fingerId) break;
        finger.reset();
        pointer(PointerPhase::Release, {e.tfinger.x * static_cast<float>(drawW), (1.0f - e.tfinger.y) * static_cast<float>(drawH)});
        break;
    default:
        break;
    }
}

void FrontEnd::Impl::pumpEvents() {
    // Must come before the polling loop, which feeds the keyboard this frame's presses.
    keyboard.reset();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    keepFirstPlacement();
}

// Some window managers put their frame, not the window's inside, at the position asked for
// at creation: the inside then sits a title bar lower than planned and its bottom leaves the
// screen. Once the frame's size is known, asking again puts the inside where it was meant to
// be (SDL then allows for the frame).
void FrontEnd::Impl::keepFirstPlacement() {
    if (!firstPlace) return;
    // With a start value of 120 there are 120 attempts, and the next call gives up. That ends the
    // search on systems that never report a frame.
    if (--firstPlaceFrames < 0) {
        firstPlace.reset();
        return;
    }
    int top = 0;
    // A failed query or a top border of 0 means the frame is not known yet, so the place is kept
    // for the next pump.
    if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0 || top <= 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x != firstPlace->x || y != firstPlace->y) SDL_SetWindowPosition(window, firstPlace->x, firstPlace->y);
    // The correction happens once at most; repeating it would pull the window back whenever the
    // player moved it.
    firstPlace.reset();
}

void FrontEnd::Impl::warmPreview() {
    const Node* preview = director ? director->preview() : nullptr;
    if (preview && nodeRenderer) nodeRenderer->warmTree(*preview, director->viewport(), WARM_BUDGET_MS);
}

void FrontEnd::Impl::draw() {
    if (!nodeRenderer) return;   // the graphics device is gone for now
    Screen* screen = director ? director->screen() : nullptr;
    const Viewport viewport = director ? director->viewport() : Viewport{};
    nodeRenderer->drawFrame(screen ? &screen->root() : nullptr, director ? &director->overlay() : nullptr,
                            viewport);
}

void FrontEnd::simulateMouse(PointerPhase phase, float windowX, float windowY) {
    // The zeroed event has `which` at 0, not SDL_TOUCH_MOUSEID, so handleEvent() accepts it as a
    // real mouse.
    SDL_Event e{};
    const int x = static_cast<int>(windowX), y = static_cast<int>(windowY);
    if (phase == PointerPhase::Drag) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(impl_->window);
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else if (phase == PointerPhase::Press || phase == PointerPhase::Release) {
        e.type = phase == PointerPhase::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(impl_->window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == PointerPhase::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    } else {
        // Cancel has no mouse event of its own, so nothing is queued.
        return;
    }
    SDL_PushEvent(&e);
}

void FrontEnd::simulateFinger(PointerPhase phase, int64_t finger, float x, float y) {
    SDL_Event e{};
    // Phases other than Press and Drag, Cancel included, are sent as a finger-up, which
    // handleEvent() reports as a Release.
    e.type = phase == PointerPhase::Press  ? SDL_FINGERDOWN
             : phase == PointerPhase::Drag ? SDL_FINGERMOTION
                                           : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
}

void FrontEnd::simulateKey(Key key, bool ctrl, bool shift) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = SDL_PRESSED;
    // The keyboard's own state stays as it is: the modifiers are only in the event.
    e.key.keysym.mod = static_cast<Uint16>((ctrl ? KMOD_LCTRL : KMOD_NONE) | (shift ? KMOD_LSHIFT : KMOD_NONE));
    e.key.keysym.sym = codeOf(key);
    SDL_PushEvent(&e);
}

void FrontEnd::drawOnly() { impl_->draw(); }

void FrontEnd::frame(float dt) {
    Impl& m = *impl_;
    m.pumpEvents();
    dt = std::clamp(dt, 0.0f, MAX_DT);
    if (m.director) m.director->tick(dt);
    m.share->update(dt);
    m.system->update(dt);
    if (m.rebuildPending) {
        m.rebuildPending = false;
        std::string error;
        m.graphicsLost = !m.rebuildVideo(error);
        if (m.graphicsLost) m.log.write("the graphics came back but cannot be used: " + error);
    }
    // The game goes on meanwhile; drawing waits for the device.
    if (!m.graphicsLost) {
        m.draw();
        SDL_RenderPresent(m.renderer);
        m.warmPreview();
    }
    if (m.audio) m.audio->update();   // none when the program brings its own (the page's)
}

int FrontEnd::run(const RunLimits& limits) {
    Impl& m = *impl_;
    const bool shot = !limits.screenshotPath.empty();
    // Screenshots and counted runs use fixed steps of game time, as fast as they can go; an
    // open-ended run keeps to real time, with or without a screen.
    const bool fixedStep = shot || limits.maxFrames > 0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double gameTime = 0.0;
    long frames = 0;
    bool first = true;

    while (!m.quit) {
        const Uint64 start = SDL_GetPerformanceCounter();
        float dt = FIXED_DT;
        if (!fixedStep) dt = static_cast<float>(static_cast<double>(start - last) / static_cast<double>(freq));
        if (shot && first && limits.screenshotAfter <= 0.0f) dt = 0.0f;
        first = false;
        last = start;

        m.pumpEvents();
        if (m.quit) break;
        dt = std::clamp(dt, 0.0f, MAX_DT);
        if (m.director) m.director->tick(dt);
        m.share->update(dt);
        m.system->update(dt);
        gameTime += dt;
        ++frames;
        m.draw();

        if (shot && gameTime + 1e-6 >= limits.screenshotAfter) {
            if (!savePng(limits.screenshotPath)) {
                std::cerr << "tangrelle: cannot save the screenshot " << limits.screenshotPath << ": "
                          << SDL_GetError() << "\n";
                return 1;
            }
            m.log.write("Screenshot saved: " + limits.screenshotPath);
            return 0;
        }
        SDL_RenderPresent(m.renderer);
        m.warmPreview();
        if (m.config.debug && frames <= TIMED_FRAMES) {
            char line[120];
            std::snprintf(line, sizeof line, "Frame %ld presented at %.3f ms, game time %.3f s", frames,
                          monotonicMs(), gameTime);
            m.log.write(line);
        }
        if (m.audio) m.audio->update();
        if (limits.maxFrames > 0 && frames >= limits.maxFrames) return 0;

        const double work = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
        if (m.config.debug) {
            m.debugWork += work;
            ++m.debugFrames;
            m.debugSeconds += dt;
            if (m.debugSeconds >= 5.0) {
                char line[160];
                std::snprintf(line, sizeof line, "frames %ld, %.2f ms per frame, %d pictures and texts drawn",
                              m.debugFrames, 1000.0 * m.debugWork / static_cast<double>(m.debugFrames),
                              m.nodeRenderer->drawnLastFrame());
                m.log.write(line);
                m.debugSeconds = m.debugWork = 0.0;
                m.debugFrames = 0;
            }
        }
        // Without vsync, or when the driver ignores it (present returned at once), keep to
        // about 60 frames a second instead of spinning.
        if (!fixedStep && work < 1.0 / 60.0 && (!m.vsync || work < 0.004))
            waitUnlessQuit(start + static_cast<Uint64>(static_cast<double>(freq) / 60.0));
    }
    return 0;
}

}  // namespace tangrelle::sdl
