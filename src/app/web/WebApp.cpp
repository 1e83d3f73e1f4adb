#include "app/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "platform/web/PageBridge.h"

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

    std::unique_ptr<WebApp> app(new WebApp(options, std::move(frontEnd), std::move(sqlite)));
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
      session_(options, *frontEnd_, synced_, {.audio = &audio_, .share = &share_}) {}

void WebApp::frame(float dt) {
    // As the desktop loop: a long pause (a hidden tab, a slow machine) moves the game on by
    // one short step at most.
    dt = std::clamp(dt, 0.0f, MAX_STEP);
    const double start = emscripten_get_now();
    followSafeArea();
    frontEnd_->frame(dt);
    audio_.update();   // the music asked for loads after the frame it was asked in
    reportFrame(dt, emscripten_get_now() - start);
    // Every write acknowledged in this frame leaves for IndexedDB before the next one.
    if (synced_.takeDirty()) requestStorageSync();
    if (!drawn_) {
        drawn_ = true;
        firstFrameDrawn();
    }
}

void WebApp::followSafeArea() {
    if (framesToSafeArea_-- > 0) return;
    framesToSafeArea_ = SAFE_AREA_EVERY;
    const SafeArea area = readSafeArea();
    if (safeArea_ && *safeArea_ == area) return;
    safeArea_ = area;
    frontEnd_->setSafeArea(area.left, area.top, area.right, area.bottom, area.pixelsPerPoint);
}

}  // namespace tangrelle::web

extern "C" EMSCRIPTEN_KEEPALIVE void tg_open_audio(tangrelle::web::WebApp* app) { app->openAudio(); }
extern "C" EMSCRIPTEN_KEEPALIVE void tg_sounds_arrived(tangrelle::web::WebApp* app) { app->soundsArrived(); }
