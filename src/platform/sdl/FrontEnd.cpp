/*
 * Starts and tears down the window, renderer, image and font libraries and the services built on
 * them, and reads the drawn picture back as pixels. initFolders must succeed before initVideo,
 * which takes its pictures, sounds and data from the folders found there; attach comes after both,
 * since it uses the share service. All state sits in one Impl, whose pictures, texts and node
 * renderer belong to the current renderer and are replaced together with it. When the graphics
 * device is lost the renderer is dropped at once, and rebuildVideo later makes window, renderer
 * and caches again.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/AssetPaths.h"
#include "platform/sdl/FirstWindow.h"
#include "platform/sdl/FrontEndImpl.h"

namespace tangrelle::sdl {

// A position outside the image gives 0, the same value as a fully transparent black pixel. The
// offset is computed in size_t so that a large image cannot overflow int: in a picture 10 wide, x
// 3 and y 2 start at byte (2 * 10 + 3) * 4 = 92.
uint32_t RgbaImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
    // Each byte is widened before the shift, because a plain uint8_t would be promoted to int and
    // a shift by 24 could reach its sign bit. Bytes 12 34 56 FF (hex) become 0x123456FF.
    return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) |
           (uint32_t{pixels[i + 2]} << 8) | uint32_t{pixels[i + 3]};
}

FrontEnd::FrontEnd(FrontEndConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// Defined here because unique_ptr can only delete Impl where the type is complete, and the header
// only declares it.
FrontEnd::~FrontEnd() = default;

FrontEnd::Impl::~Impl() {
    // Textures and fonts go before the renderer and the libraries that made them.
    capture.reset();
    share.reset();
    // Read before the reset below, since the answer is gone with the object and decides at the end
    // whether SDL_Quit may run.
    const bool audioLeftOpen = audio && audio->leftOpen();
    audio.reset();
    // The node renderer was built on the pictures and texts, and the texts on the fonts, so each
    // goes before what it refers to.
    nodeRenderer.reset();
    texts.reset();
    pictures.reset();
    fonts.reset();
    // These checks let a start that failed halfway be undone: each flag is set only once its
    // library is up, and the pointers stay null until something was made.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttfUp) TTF_Quit();
    if (imageUp) IMG_Quit();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL_Quit would close the audio device left open for the system, and wait.
    if (!audioLeftOpen) SDL_Quit();
}

bool FrontEnd::initFolders(std::string& error) {
    Impl& m = *impl_;
    if (char* base = SDL_GetBasePath()) {
        m.exeDir = withoutTrailingSlash(base);
        SDL_free(base);
    } else if (const auto slash = m.config.programPath.rfind('/'); slash != std::string::npos) {
        // Used when SDL cannot tell the folder: "/opt/game/tangrelle" gives "/opt/game", while a
        // bare program name has no slash and leaves exeDir empty.
        m.exeDir = m.config.programPath.substr(0, slash);
    }
    m.assetsDir = findAssetsDir(m.config.assetsDir, m.exeDir, error);
    if (m.assetsDir.empty()) return false;
    m.soundsDir = findSoundsDir(m.config.assetsDir, m.assetsDir, m.exeDir);

    if (!m.config.dataDir.empty()) {
        m.writableDir = withoutTrailingSlash(m.config.dataDir);
    } else {
        char* pref = SDL_GetPrefPath("tangrelle", "tangrelle");
        if (!pref) {
            error = std::string("Cannot find a folder for the player's data: ") + SDL_GetError() +
                    ". Use --data-dir DIR.";
            return false;
        }
        m.writableDir = withoutTrailingSlash(pref);
        SDL_free(pref);
    }
    // The log file is opened only after the folder is known to be usable, as it lives inside it.
    if (!prepareWritableDir(m.writableDir, error)) return false;
    m.log.openFile(m.writableDir);
    return true;
}

// Tries the accelerated renderer, then the software one unless the config forbids it. The renderer
// pointer must be null on entry, or the old one would be taken for a new success. A headless run
// skips the first try, so together with acceleratedOnly it fails.
bool FrontEnd::Impl::createRenderer(std::string& error) {
    if (!headless) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync = renderer != nullptr;
    }
    if (!renderer && config.acceleratedOnly) {
        acceleratedMissing = true;
        error = std::string("cannot draw with the graphics hardware (") + SDL_GetError() + ")";
        return false;
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("No display available: cannot create a renderer (") + SDL_GetError() + ")";
        return false;
    }
    // Blending is a state of the renderer, so each new one needs it set again.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

// The old objects are released first, users before what they use; assigning the new picture cache
// straight away would free the old one while the old node renderer still refers to it. Needs the
// renderer and fonts to exist.
void FrontEnd::Impl::makeDrawing() {
    nodeRenderer.reset();
    texts.reset();
    pictures.reset();
    pictures = std::make_unique<PictureCache>(renderer, assetsDir + "/sprites", log);
    texts = std::make_unique<TextCache>(renderer, *fonts);
    nodeRenderer = std::make_unique<NodeRenderer>(renderer, *pictures, *texts);
    // The new node renderer knows nothing of the earlier setting, so it is handed over from Impl.
    nodeRenderer->setWindowKeepsPixels(keepsPixels);
}

void FrontEnd::Impl::remakeTextures() {
    if (!renderer || !fonts) return;
    makeDrawing();
}

// May be called again when nothing is left: graphicsLost drops the renderer, and rebuildVideo then
// calls this a second time. The null pointer is what keeps the renderer from being destroyed
// twice.
void FrontEnd::Impl::dropRenderer() {
    // Textures go before the renderer that made them.
    nodeRenderer.reset();
    texts.reset();
    pictures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

bool FrontEnd::Impl::rebuildVideo(std::string& error) {
    int w = 0, h = 0;
    // Size and flags are read while the old window still exists. Only the resizable and high-DPI
    // flags are carried over; other window states, such as fullscreen, are not.
    SDL_GetWindowSize(window, &w, &h);
    const Uint32 flags = SDL_GetWindowFlags(window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    dropRenderer();
    // The window is made anew too: on a page, deleting the renderer's WebGL context also
    // drops the handlers SDL keeps on the canvas (touches, mouse), which a new window sets.
    SDL_DestroyWindow(window);
    window = SDL_CreateWindow("Tangrelle", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
    if (!window) {
        error = std::string("cannot open the window again (") + SDL_GetError() + ")";
        return false;
    }
    if (!createRenderer(error)) return false;
    makeDrawing();
    // A button or finger held on the old window is forgotten, so that a release that never arrives
    // cannot leave the pointer stuck.
    mouseDown = false;
    finger.reset();
    ++videoRebuilds;
    updateViewport();
    return true;
}

// The icon is optional: a missing or unreadable file just leaves the window without one. The SVG
// loader does not close the stream, and SDL keeps its own copy of the icon, so both are released
// here.
void FrontEnd::Impl::setIcon() {
    const std::string path = assetsDir + "/sprites/icon.svg";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64);
    SDL_RWclose(rw);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool FrontEnd::initVideo(std::string& error) {
    Impl& m = *impl_;
    // The application name the desktop shows (for instance in its sound mixer).
    SDL_SetHint(SDL_HINT_APP_NAME, "Tangrelle");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Drawing calls are queued and sent to the GPU together at the present, not one by one.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("No display available: ") + SDL_GetError();
        return false;
    }
    m.videoUp = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    m.headless = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    // Without a screen, keep the window's pixels in plain memory: otherwise the offscreen
    // driver backs the software renderer with an EGL texture and loads a whole GL stack
    // (about 80 MB) just to hold the frame.
    if (m.headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Without a size asked for, the window fits the screen it opens on (a headless driver
    // has no screen to fit: it gets the largest size).
    ScreenRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.config.windowWidth,
                     m.config.windowHeight};
    // One missing dimension discards both: 800 x 0 is fitted to the screen just like 0 x 0.
    if (place.w <= 0 || place.h <= 0) {
        SDL_Rect usable{};
        if (!m.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            place = firstWindowRect({usable.x, usable.y, usable.w, usable.h});
            m.firstPlace = place;
            m.firstPlaceFrames = 120;
        } else {
            place.w = FirstWindow::MAX_W;
            place.h = FirstWindow::MAX_H;
        }
    }

    m.window = SDL_CreateWindow("Tangrelle", place.x, place.y, place.w, place.h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        error = std::string("No display available: cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    if (!m.createRenderer(error)) return false;

    // IMG_Init returns the set of formats that are ready, not an error code, so the PNG bit itself
    // is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("Cannot start SDL2_image: ") + IMG_GetError();
        return false;
    }
    m.imageUp = true;
    if (!m.headless) m.setIcon();   // no window decorations to show it
    if (TTF_Init() != 0) {
        error = std::string("Cannot start SDL2_ttf: ") + TTF_GetError();
        return false;
    }
    m.ttfUp = true;
    FontFile font;
    if (!findJapaneseFont(font, error)) return false;
    m.fonts = std::make_unique<FontCache>(font);
    // Opens the font now, so that an unusable file stops the start with a message instead of
    // failing at the first text.
    if (!m.fonts->at(32)) {
        error = "Cannot open the font " + font.path + ": " + TTF_GetError();
        return false;
    }
    if (m.config.debug) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m.renderer, &info);
        m.log.write(std::string("Video: ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                    (info.name ? info.name : "?") + (m.vsync ? " with vsync" : ""));
        m.log.write("Font: " + font.family + " (" + font.path + ")");
    }

    m.makeDrawing();
    // Without openAudio the pointer stays null, and audio() would dereference it.
    if (m.config.openAudio) m.audio = std::make_unique<SdlAudio>(m.soundsDir, m.log);
    m.system = std::make_unique<SdlSystem>(detectJapanese(m.config.japanese), m.assetsDir,
                                           m.writableDir, m.log);
    m.share = std::make_unique<ClipboardShare>(*m.system, m.log);
    // The lambda holds a bare pointer to the share service, so the fallback must not be used once
    // the destructor has released it.
    m.system->setLinkFallback([share = m.share.get()](const std::string& url) { share->copyLink(url); });
    m.capture = std::make_unique<FrameCapture>(*this);
    m.updateViewport();
    if (m.config.debug) m.log.write("Drawable: " + std::to_string(m.drawW) + " x " + std::to_string(m.drawH) + " pixels");
    return true;
}

// Has to be called before the front end is destroyed, because the destructor asks the audio object
// whether it was left open. Does nothing without audio.
void FrontEnd::prepareForProcessExit() {
    if (impl_->audio) impl_->audio->leaveOpenAtExit();
}

const std::string& FrontEnd::assetsDir() const { return impl_->assetsDir; }
const std::string& FrontEnd::writableDir() const { return impl_->writableDir; }
const std::string& FrontEnd::soundsDir() const { return impl_->soundsDir; }
Log& FrontEnd::log() { return impl_->log; }
Audio& FrontEnd::audio() { return *impl_->audio; }
System& FrontEnd::system() { return *impl_->system; }
Share& FrontEnd::share() { return *impl_->share; }
bool FrontEnd::acceleratedRendererMissing() const { return impl_->acceleratedMissing; }
void FrontEnd::graphicsLost() {
    Impl& m = *impl_;
    // Repeated loss notices are ignored while the flag is set.
    if (m.graphicsLost) return;
    m.graphicsLost = true;
    // Freed while the device is gone, which frees nothing and tells no one: freed after it
    // came back, a WebGL context warns of every object that is not its own.
    m.dropRenderer();
}
void FrontEnd::graphicsRestored() { impl_->rebuildPending = true; }
int FrontEnd::videoRebuilds() const { return impl_->videoRebuilds; }
// Kept in Impl as well, so the choice can be made before a node renderer exists and outlasts a
// rebuild.
void FrontEnd::setWindowKeepsPixels(bool keeps) {
    impl_->keepsPixels = keeps;
    if (impl_->nodeRenderer) impl_->nodeRenderer->setWindowKeepsPixels(keeps);
}
Keyboard& FrontEnd::keyboard() { return impl_->keyboard; }
LocalTime& FrontEnd::localTime() { return impl_->localTime; }
ScreenCapture& FrontEnd::capture() { return *impl_->capture; }
CodeExchange& FrontEnd::codes() { return impl_->codes; }
int FrontEnd::drawableWidth() const { return impl_->drawW; }

FrontEnd::DrawStats FrontEnd::drawStats() const {
    DrawStats s;
    // While the renderer is dropped these objects are null and their figures stay 0.
    if (const NodeRenderer* r = impl_->nodeRenderer.get()) {
        s.drawnLastFrame = r->drawnLastFrame();
        s.framesDrawn = r->framesDrawn();
        s.redrawnPixels = r->redrawnPixelsTotal();
        s.stillLayerRedraws = r->stillLayerRedraws();
    }
    if (impl_->pictures) s.picturesRasterized = impl_->pictures->rasterizedCount();
    if (impl_->texts) s.textsRendered = impl_->texts->renderedCount();
    return s;
}
int FrontEnd::drawableHeight() const { return impl_->drawH; }

void FrontEnd::attach(Director& director) {
    impl_->director = &director;
    impl_->share->setOverlay(&director.overlay());
    impl_->updateViewport();
}

void FrontEnd::setSafeArea(float left, float top, float right, float bottom, float pixelsPerPoint) {
    impl_->safeArea = {left, top, right, bottom};
    impl_->givenPixelsPerPoint = pixelsPerPoint;
    impl_->updateViewport();
}

void FrontEnd::setWindowSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->updateViewport();
}

// An empty image means failure, which savePng checks for. The size is the renderer's output in
// pixels, which on a high-DPI screen is larger than the window's size in points.
RgbaImage FrontEnd::readPixels() {
    RgbaImage image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    // ABGR8888 is R, G, B, A in memory order on a little-endian machine; RGBA32 names that.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0)
        return RgbaImage{};
    return image;
}

bool FrontEnd::savePng(const std::string& path) {
    RgbaImage image = readPixels();
    if (image.pixels.empty()) return false;
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool FrameCapture::savePng(const std::string& path) {
    // Drawn again first, because SDL does not promise what the target holds after a present.
    frontEnd_.drawOnly();
    return frontEnd_.savePng(path);
}

void FrontEnd::presentEmpty() {
    SDL_SetRenderDrawColor(impl_->renderer, NodeRenderer::CLEAR_COLOR.r, NodeRenderer::CLEAR_COLOR.g,
                           NodeRenderer::CLEAR_COLOR.b, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderPresent(impl_->renderer);
}

void FrontEnd::drawPlainRects(int count) {
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawColor(r, NodeRenderer::CLEAR_COLOR.r, NodeRenderer::CLEAR_COLOR.g,
                           NodeRenderer::CLEAR_COLOR.b, 255);
    SDL_RenderClear(r);
    // At least 1, as the remainders below would otherwise divide by zero when no drawable size is
    // known.
    const int w = std::max(1, impl_->drawW), h = std::max(1, impl_->drawH);
    for (int i = 0; i < count; ++i) {
        // The colours wrap at 256: rectangle 7 gets red 259, stored as 3. The alpha of 200 makes
        // each fill a blended one.
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(i * 37), static_cast<Uint8>(i * 91), 200, 200);
        const SDL_FRect rect{static_cast<float>((i * 53) % w), static_cast<float>((i * 97) % h), 40.0f, 40.0f};
        SDL_RenderFillRectF(r, &rect);
    }
    SDL_RenderPresent(r);
}

std::optional<RgbaImage> rasterizeSvgFile(const std::string& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    // Converted so that the bytes lie in R, G, B, A order whatever format the loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    RgbaImage image;
    // Taken from the surface rather than the request, since keeping the aspect can make the result
    // smaller than asked for.
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4; one single copy would then
    // shift every row after the first.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4u,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4u);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace tangrelle::sdl
