#pragma once

#include <string>

#include "app/AppOptions.h"
#include "platform/Director.h"
#include "platform/PendingWritesStore.h"
#include "platform/SeededRandom.h"
#include "platform/SimulatedAds.h"
#include "platform/sdl/FrontEnd.h"

namespace tangrelle {

// The front end's settings for these options. `programPath` is argv[0] where there is one.
sdl::FrontEndConfig frontEndConfigOf(const AppOptions& options, const std::string& programPath = {});

// Services a program brings in place of the front end's own (null: the front end's).
struct ServiceOverrides {
    Audio* audio = nullptr;
    Share* share = nullptr;
    CodeExchange* codes = nullptr;
};

// One run of the game, alike on the desktop and in the page: the director, the seeded
// random, the pending-writes store over the program's store with its "cannot save" notice,
// the simulated ads and the services list, bound to a front end whose video is up.
// Everything it is given must outlive it.
class Session {
public:
    Session(const AppOptions& options, sdl::FrontEnd& frontEnd, SettingsStore& savedStore,
            ServiceOverrides overrides = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Stores the --stage choice, registers every scene and opens the first one; false with
    // a message when that screen cannot be opened.
    bool start(std::string& error);

    Director& director() { return director_; }
    PendingWritesStore& store() { return store_; }

private:
    const AppOptions options_;   // a copy: the page's session outlives main's arguments
    Director director_;
    // What cannot be written now (a full disk, the browser's quota) is kept and written
    // again; the player is told once.
    PendingWritesStore store_;
    SeededRandom random_;
    SimulatedAds ads_;
    Services services_;
};

}  // namespace tangrelle
