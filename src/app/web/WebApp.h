#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "platform/Director.h"
#include "platform/PendingWritesStore.h"
#include "platform/SeededRandom.h"
#include "platform/SimulatedAds.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/SqliteStore.h"
#include "platform/web/GestureAudio.h"
#include "platform/web/SyncedStore.h"
#include "platform/web/WebShare.h"

namespace tangrelle::web {

// The whole game in the page: the same front end, store, services and screens as the
// desktop's main builds, kept on the heap for as long as the page lives, and one frame per
// animation frame of the browser.
class WebApp {
public:
    // Builds everything; null with a message when the game cannot start.
    static std::unique_ptr<WebApp> create(const AppOptions& options, std::string& error);

    // One frame of `dt` seconds (at most MAX_STEP), then the store's writes of the frame go
    // to IndexedDB.
    void frame(float dt);
    static constexpr float MAX_STEP = 0.1f;

    // The player's first touch, click or key: sound may start now.
    void openAudio() { audio_.open(); }

    Director& director() { return director_; }
    SettingsStore& store() { return store_; }

    // The last answer of the page probe (PageProbe.cpp), valid until its next question.
    std::string probeAnswer;

private:
    WebApp(const AppOptions& options, sdl::FrontEnd& frontEnd, std::unique_ptr<SqliteStore> sqlite);

    std::unique_ptr<sdl::FrontEnd> frontEnd_;
    std::unique_ptr<SqliteStore> sqlite_;
    SyncedStore synced_;          // on the SQLite store: marks the frames that wrote
    SeededRandom random_;
    GestureAudio audio_;
    Director director_;
    PendingWritesStore store_;    // what the game uses (it needs the director for its notice)
    SimulatedAds ads_;
    WebShare share_;
    Services services_;
    bool drawn_ = false;
};

}  // namespace tangrelle::web
