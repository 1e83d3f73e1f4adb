// The title's jobs beside progress: the logo's hop, the banner and the share picture copy.
#include <vector>

#include "config/GameConfig.h"
#include "rules/Const.h"
#include "title/TitleMgr.h"

namespace tangrelle {

Routine TitleMgr::logoAnime() {
    // Each hop goes from the piece's rest height up by LOGO_HOP and back to that rest height.
    // The targets are taken from the rest heights, not from where a piece is when its tween
    // is made: the last piece's drop is made in the frame its rise would end, one frame
    // before that rise has moved it there, so reading its height then would sink it a little
    // every cycle.
    std::vector<float> rest;
    for (Node* piece : titleLogoCubeImgs) rest.push_back(piece->position.y);
    // One run per cycle, restarted for ever: written as a loop.
    for (;;) {
        co_await wait(LOGO_WAIT);
        for (size_t i = 0; i < titleLogoCubeImgs.size(); ++i)
            tweens().play(tween::moveYTo(*titleLogoCubeImgs[i], rest[i] + LOGO_HOP, LOGO_RISE_TIME,
                                         Ease::OutCubic));
        co_await wait(LOGO_RISE_TIME);
        // A drop starts moving in the next frame, from the top its rise has reached by then.
        for (size_t i = 0; i < titleLogoCubeImgs.size(); ++i) {
            const size_t k = titleLogoCubeImgs.size() - 1 - i;
            tweens().play(tween::moveYTo(*titleLogoCubeImgs[k], rest[k], LOGO_DROP_TIME,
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
