/*
 * Builds one run of the game on top of a front end and opens its first scene. The constructor
 * wraps the given store, sets up the random numbers and ads, gathers them with the front end's or
 * the overriding services into one list, and ties the director to it. start then picks the stage,
 * registers the scenes and opens one; the destructor stops the director while the services still
 * exist.
 */
#include "app/Session.h"

#include <chrono>

#include "app/Scenes.h"
#include "play/StageArg.h"

namespace tangrelle {

namespace {

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

sdl::FrontEndConfig frontEndConfigOf(const AppOptions& options, const std::string& programPath) {
    sdl::FrontEndConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.japanese = options.japanese;
    config.programPath = programPath;
    config.windowWidth = options.windowWidth;
    config.windowHeight = options.windowHeight;
    config.debug = options.debug;
    return config;
}

// Members are built in the order the class declares them, and that order matters: ads_ takes the
// overlay of director_, and services_ refers to store_, random_, ads_ and director_.
Session::Session(const AppOptions& options, sdl::FrontEnd& frontEnd, SettingsStore& savedStore,
                 ServiceOverrides overrides)
    : options_(options),
      store_(savedStore, frontEnd.log(),
             [this, &frontEnd] {
                 director_.showNotice(PendingWritesStore::troubleText(frontEnd.system().isJapanese()));
             }),
      random_(options.seed ? *options.seed : clockSeed()),
      ads_(options.ads, director_.overlay(), frontEnd.log(), frontEnd.system().isJapanese()),
      services_{store_,
                random_,
                frontEnd.log(),
                overrides.audio ? *overrides.audio : frontEnd.audio(),
                frontEnd.system(),
                ads_,
                overrides.share ? *overrides.share : frontEnd.share(),
                frontEnd.keyboard(),
                frontEnd.localTime(),
                frontEnd.capture(),
                director_,
                overrides.codes ? *overrides.codes : frontEnd.codes()} {
    // The front end is attached last, when the director already has its services and the ads their
    // viewport.
    director_.setServices(services_);
    ads_.followViewport(director_.viewport());
    frontEnd.attach(director_);
}

// The screen's players and ad objects refer to the services: it goes first.
Session::~Session() { director_.stop(); }

bool Session::start(std::string& error) {
    // Stored before the director starts, so that the first scene can already find the chosen
    // stage.
    if (options_.stage) chooseStage(store_, options_.stage->catNo, options_.stage->stageNo);
    registerScenes(director_, options_);
    director_.start(options_.sceneName);
    // Whether the scene opened shows only in the director having a screen.
    if (director_.screen()) return true;
    error = "cannot open the scene " + options_.sceneName;
    return false;
}

}  // namespace tangrelle
