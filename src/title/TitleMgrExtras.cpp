// The title's jobs beside progress: the logo's hop, the banner and the share picture copy.
#include "catalogue/Const.h"
#include "config/GameConfig.h"
#include "title/TitleMgr.h"

namespace tangrelle {

Routine TitleMgr::logoAnime() {
    // One run per cycle, restarted for ever: written as a loop.
    for (;;) {
        co_await wait(LOGO_WAIT);
        for (Node* piece : titleLogoCubeImgs)
            tweens().play(tween::moveYTo(*piece, piece->position.y + LOGO_HOP, LOGO_RISE_TIME,
                                         Ease::OutCubic));
        co_await wait(LOGO_RISE_TIME);
        for (size_t i = 0; i < titleLogoCubeImgs.size(); ++i) {
            Node* piece = titleLogoCubeImgs[titleLogoCubeImgs.size() - 1 - i];
            tweens().play(tween::moveYTo(*piece, piece->position.y - LOGO_HOP, LOGO_DROP_TIME,
                                         Ease::OutCubic));
            co_await wait(LOGO_DROP_GAP);
        }
    }
}

void TitleMgr::setAd() {
    Ads& ads = services().ads;
    ads.initialize(config::AD_APP_ID);
    ads.showBanner(config::AD_BANNER_UNIT);
}

Routine TitleMgr::loadPng() {
    System& system = services().system;
    const std::string from = system.readOnlyDir() + "/icon.png";
    const std::string to = system.writableDir() + "/icon.png";
    std::optional<std::vector<uint8_t>> bytes = system.readFile(from);
    // The fetch completes on a later frame, as a platform fetch would.
    co_await nextFrame();
    if (!bytes) {
        // Sharing then goes without a picture; the next start tries again.
        services().log.write("icon copy failed: cannot read " + from);
        co_return;
    }
    if (!system.writeFile(to, *bytes)) {
        // Not marked as done: the next start tries again.
        services().log.write("icon copy failed: cannot write " + to);
        co_return;
    }
    services().store.setInt(Const::DATA_MOVE_PNG, 1);
}

}  // namespace tangrelle
