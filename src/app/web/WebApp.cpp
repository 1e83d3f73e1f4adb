#include "app/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Scenes.h"
#include "platform/web/PageBridge.h"
#include "play/StageArg.h"

namespace tangrelle::web {

namespace {

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

std::unique_ptr<WebApp> WebApp::create(const AppOptions& options, std::string& error) {
    sdl::FrontEndConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.japanese = options.japanese;
    config.debug = options.debug;
    config.openAudio = false;   // GestureAudio opens it on the first touch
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
    if (!frontEnd->initVideo(error)) return nullptr;
    step("video");

    std::unique_ptr<WebApp> app(new WebApp(options, *frontEnd, std::move(sqlite)));
    app->frontEnd_ = std::move(frontEnd);
    if (options.stage) chooseStage(app->store_, options.stage->catNo, options.stage->stageNo);
    registerScenes(app->director_, options);
    app->director_.start(options.sceneName);
    if (!app->director_.screen()) {
        error = "cannot open the scene " + options.sceneName;
        return nullptr;
    }
    step("first screen");
    if (options.debug) app->frontEnd_->log().write(steps);
    // Whatever opening the first screen wrote (the first-run values) is kept at once.
    if (app->synced_.takeDirty()) requestStorageSync();
    return app;
}

WebApp::WebApp(const AppOptions& options, sdl::FrontEnd& frontEnd, std::unique_ptr<SqliteStore> sqlite)
    : sqlite_(std::move(sqlite)),
      synced_(*sqlite_),
      random_(options.seed ? *options.seed : clockSeed()),
      audio_(frontEnd.soundsDir(), frontEnd.log()),
      // What cannot be written now (IndexedDB's quota, say) is kept and written again; the
      // player is told once.
      store_(synced_, frontEnd.log(),
             [this, &frontEnd] {
                 director_.showNotice(PendingWritesStore::troubleText(frontEnd.system().isJapanese()));
             }),
      ads_(options.ads, director_.overlay(), frontEnd.log()),
      share_(frontEnd.share(), frontEnd.log()),
      services_{store_, random_, frontEnd.log(), audio_, frontEnd.system(), ads_, share_,
                frontEnd.keyboard(), frontEnd.localTime(), frontEnd.capture(), director_} {
    director_.setServices(services_);
    frontEnd.attach(director_);
}

void WebApp::frame(float dt) {
    // As the desktop loop: a long pause (a hidden tab, a slow machine) moves the game on by
    // one short step at most.
    dt = std::clamp(dt, 0.0f, MAX_STEP);
    const double start = emscripten_get_now();
    frontEnd_->frame(dt);
    reportFrame(dt, emscripten_get_now() - start);
    // Every write acknowledged in this frame leaves for IndexedDB before the next one.
    if (synced_.takeDirty()) requestStorageSync();
    if (!drawn_) {
        drawn_ = true;
        firstFrameDrawn();
    }
}

}  // namespace tangrelle::web

extern "C" EMSCRIPTEN_KEEPALIVE void tg_open_audio(tangrelle::web::WebApp* app) { app->openAudio(); }
