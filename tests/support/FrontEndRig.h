#pragma once

// The real SDL front end on the dummy video driver, with test doubles for the store, the
// random source and the ads: shared by the render tests and the frame benchmarks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Director.h"
#include "platform/SeededRandom.h"
#include "platform/sdl/FrontEnd.h"
#include "support/ServiceDoubles.h"
#include "support/TempDir.h"

namespace tangrelle::support {

struct FrontEndRig {
    explicit FrontEndRig(int width = 640, int height = 1136, const std::string& assets = {},
                         uint64_t seed = 1, bool japanese = false)
        : dataFolder("tangrelle-rig"), dataDir(dataFolder.path()), random(seed) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        sdl::FrontEndConfig config;
        config.assetsDir = assets;
        config.dataDir = dataDir;
        config.japanese = japanese;
        config.windowWidth = width;
        config.windowHeight = height;
        frontEnd = std::make_unique<sdl::FrontEnd>(config);
        ok = frontEnd->initFolders(error) && frontEnd->initVideo(error);
        if (!ok) return;
        services = std::make_unique<Services>(Services{store, random, frontEnd->log(), frontEnd->audio(),
                                                       frontEnd->system(), ads, frontEnd->share(),
                                                       frontEnd->keyboard(), frontEnd->localTime(),
                                                       frontEnd->capture(), director, frontEnd->codes()});
        director.setServices(*services);
        frontEnd->attach(director);
    }
    ~FrontEndRig() {
        director.stop();
    }
    FrontEndRig(const FrontEndRig&) = delete;
    FrontEndRig& operator=(const FrontEndRig&) = delete;

    TempDir dataFolder;   // first: it outlives the front end that writes into it
    std::string dataDir, error;
    bool ok = false;
    std::unique_ptr<sdl::FrontEnd> frontEnd;
    doubles::MemoryStore store;
    SeededRandom random;
    doubles::FakeAds ads;
    Director director;
    std::unique_ptr<Services> services;
};

}  // namespace tangrelle::support
