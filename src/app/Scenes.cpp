#include "app/Scenes.h"

#include <map>

#include "gallery/GalleryScreen.h"
#include "play/GameMgr.h"

namespace tangrelle {

void registerScenes(Director& director, const AppOptions& options) {
    (void)options;
    std::map<std::string, Director::Factory> scenes;
    scenes["GalleryScene"] = [](Services& services, const Viewport& viewport) {
        return std::make_unique<GalleryScreen>(services, viewport);
    };

    scenes["GameScene"] = [](Services& services, const Viewport& viewport) {
        return std::make_unique<GameMgr>(services, viewport);
    };

    // Until the title screen is registered, the game opens on the gallery.
    if (scenes.count("TitleScene") == 0) scenes["TitleScene"] = scenes["GalleryScene"];
    for (auto& [name, factory] : scenes) director.registerScene(name, std::move(factory));
}

}  // namespace tangrelle
