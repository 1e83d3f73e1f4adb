#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cstdio>

#include "platform/PendingWritesStore.h"
#include "platform/web/PageBridge.h"
#include "storage/Progress.h"

namespace tangrelle::web {

std::unique_ptr<WebApp> WebApp::create(const AppOptions& options, StartFailure& failure) {
    std::string& error = failure.message;
    sdl::FrontEndConfig config = frontEndConfigOf(options);
    config.openAudio = false;   // GestureAudio opens it on the first touch
    config.acceleratedOnly = true;   // WebGL or nothing: SDL's 2D-canvas fallback draws wrongly
    // --debug: how long each start-up step takes, in the log.
    double mark = emscripten_get_now();
    std::string steps = "Start-up:";
    auto step = [&](const char* name) {
        const double now = emscripten_get_now();
        char text[64];
        std::snprintf(text, sizeof text, " %s %.0f ms", name, now - mark);
        steps += text;
        mark = now;
    };
    auto frontEnd = std::make_unique<sdl::FrontEnd>(config);
    if (!frontEnd->initFolders(error)) return nullptr;
    std::unique_ptr<SqliteStore> sqlite = SqliteStore::open(frontEnd->writableDir(), frontEnd->log(), error);
    if (!sqlite) {
        error = "cannot open the settings store: " + error;
        return nullptr;
    }
    step("store");
    if (!frontEnd->initVideo(error)) {
        failure.noWebGl = frontEnd->acceleratedRendererMissing();
        return nullptr;
    }
    step("video");
    // The page asks for a canvas that keeps its drawing between frames (page.js); where the
    // browser gave one, frames draw only what changed.
    EmscriptenWebGLContextAttributes attributes{};
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    frontEnd->setWindowKeepsPixels(context && emscripten_webgl_get_context_attributes(context, &attributes) ==
                                                     EMSCRIPTEN_RESULT_SUCCESS &&
                                   attributes.preserveDrawingBuffer);

    std::unique_ptr<WebApp> app(new WebApp(options, std::move(frontEnd), std::move(sqlite)));
    app->watchGraphics();
    if (!app->session_.start(error)) return nullptr;
    step("first screen");
    if (options.debug) app->frontEnd_->log().write(steps);
    // Whatever opening the first screen wrote (the first-run values) is kept at once.
    if (app->synced_.takeDirty()) requestStorageSync();
    return app;
}

WebApp::WebApp(const AppOptions& options, std::unique_ptr<sdl::FrontEnd> frontEnd, std::unique_ptr<SqliteStore> sqlite)
    : frontEnd_(std::move(frontEnd)),
      sqlite_(std::move(sqlite)),
      synced_(*sqlite_),
      audio_(frontEnd_->soundsDir(), frontEnd_->log()),
      share_(frontEnd_->share()),
      session_(options, *frontEnd_, synced_, {.audio = &audio_, .share = &share_, .codes = &codes_}) {}

void WebApp::frame(float dt) {
    // As the desktop loop: a long pause (a hidden tab, a slow machine) moves the game on by
    // one short step at most.
    dt = std::clamp(dt, 0.0f, MAX_STEP);
    const double start = emscripten_get_now();
    followSafeArea();
    frontEnd_->frame(dt);
    if (frontEnd_->videoRebuilds() != watchedRebuilds_) watchGraphics();
    audio_.update();   // the music asked for loads after the frame it was asked in
    reportFrame(dt, emscripten_get_now() - start);
    // Every write acknowledged in this frame leaves for IndexedDB before the next one.
    if (synced_.takeDirty()) {
        requestStorageSync();
        askToKeepStorage();
    }
    if (!drawn_) {
        drawn_ = true;
        firstFrameDrawn();
        askToKeepStorage();   // a player who has cleared stages before
    }
}

void WebApp::watchGraphics() {
    watchedRebuilds_ = frontEnd_->videoRebuilds();
    // Set once each: an earlier pair goes first.
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, nullptr);
    // true: the browser's default is prevented, which is what lets it restore the context.
    emscripten_set_webglcontextlost_callback("#canvas", this, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
        auto& app = *static_cast<WebApp*>(self);
        app.frontEnd_->log().write("graphics: the WebGL context was lost; drawing waits for it");
        app.frontEnd_->graphicsLost();
        // Deleting the lost context took every handler on the canvas, these two as well.
        app.watchGraphics();
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback("#canvas", this, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
        auto& app = *static_cast<WebApp*>(self);
        app.frontEnd_->log().write("graphics: the WebGL context is back; the game draws again");
        app.frontEnd_->graphicsRestored();
        return EM_TRUE;
    });
}

void WebApp::askToKeepStorage() {
    // A browser short of room may clear a site's storage unless asked to keep it; asking
    // before there is anything to lose would only prompt a new player for nothing.
    if (storageAsked_ || totalCleared(readProgress(session_.store())) == 0) return;
    storageAsked_ = true;
    askPersistentStorage();
}

void WebApp::followSafeArea() {
    if (framesToSafeArea_-- > 0) return;
    framesToSafeArea_ = SAFE_AREA_EVERY;
    const SafeArea area = readSafeArea();
    if (safeArea_ && *safeArea_ == area) return;
    safeArea_ = area;
    frontEnd_->setSafeArea(area.left, area.top, area.right, area.bottom, area.pixelsPerPoint);
}

void WebApp::storageFailed(const std::string& why) {
    frontEnd_->log().write("browser storage: cannot save the progress: " + why);
    director().showNotice(PendingWritesStore::troubleText(frontEnd_->system().isJapanese()));
}

void WebApp::storageSetAside(const std::string& what) {
    frontEnd_->log().write("browser storage: moved aside what could not be read: " + what);
    director().showNotice(setAsideText(frontEnd_->system().isJapanese()));
}

std::string WebApp::setAsideText(bool japanese) {
    return japanese ? "進行状況の一部を読み込めませんでした" : "Some saved progress could not be read";
}

}  // namespace tangrelle::web

// The page's calls into the game (src/platform/web/shell/page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void tg_open_audio(tangrelle::web::WebApp* app) { app->openAudio(); }
EMSCRIPTEN_KEEPALIVE void tg_page_shown(tangrelle::web::WebApp* app, int shown) { app->pageShown(shown != 0); }
EMSCRIPTEN_KEEPALIVE int tg_back(tangrelle::web::WebApp* app) { return app->back() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tg_storage_failed(tangrelle::web::WebApp* app, const char* why) { app->storageFailed(why); }
EMSCRIPTEN_KEEPALIVE void tg_storage_set_aside(tangrelle::web::WebApp* app, const char* what) {
    app->storageSetAside(what);
}

// The page's paste box: the code the player gave (pasted, typed or read from a file).
EMSCRIPTEN_KEEPALIVE void tg_code_given(tangrelle::web::WebApp* app, const char* text) {
    app->codeGiven(text ? text : "");
}
EMSCRIPTEN_KEEPALIVE void tg_sounds_arrived(tangrelle::web::WebApp* app) { app->soundsArrived(); }
}  // extern "C"
