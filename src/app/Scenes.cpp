/*
 * Gathers one factory per screen under its scene name and then hands them all to the Director.
 * Settings from the command line are fixed here, at registration, while the services and the
 * viewport reach a factory only when it is called.
 */
#include "app/Scenes.h"

#include <map>

#include "gallery/GalleryScreen.h"
#include "generator/MakeAutoMgr.h"
#include "decor/Cam.h"
#include "play/GameMgr.h"
#include "title/TitleMgr.h"

namespace tangrelle {

void registerScenes(Director& director, const AppOptions& options) {
    std::map<std::string, Director::Factory> scenes;
    scenes["GalleryScene"] = [](Services& services, const Viewport& viewport) {
        return std::make_unique<GalleryScreen>(services, viewport);
    };

    // The factory keeps its own copy, so it does not depend on options staying alive after this
    // call.
    const std::string screenshotDir = options.screenshotDir;
    scenes["GameScene"] = [screenshotDir](Services& services, const Viewport& viewport) {
        auto game = std::make_unique<GameMgr>(services, viewport);
        if (!screenshotDir.empty()) game->cam = std::make_unique<Cam>(services, screenshotDir);
        return game;
    };

    TitleOptions titleOptions;
    titleOptions.debug = options.debug;
    titleOptions.screenshotDir = options.screenshotDir;
    scenes["TitleScene"] = [titleOptions](Services& services, const Viewport& viewport) {
        return std::make_unique<TitleMgr>(services, viewport, titleOptions);
    };

    // Unset generator options are passed on as empty optionals.
    scenes["GeneratorScene"] = makeAutoSceneFactory(options.generatorWidth, options.generatorOneCount,
                                                    options.generatorAroundCount, options.generatorBlankCount);

    for (auto& [name, factory] : scenes) director.registerScene(name, std::move(factory));
}

}  // namespace tangrelle
