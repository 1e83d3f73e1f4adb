// The drifting decorations behind both screens.
#include "decor/BackgroundAnimeMgr.h"

#include "platform/Screen.h"

namespace tangrelle {

BackgroundAnimeMgr::BackgroundAnimeMgr(Screen& screen, Node& layer, const Node& mAnimeTemplate,
                                       std::vector<std::string> sps)
    : mainAnimeObj(&layer), mAnimeSps(std::move(sps)) {
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        Node* image = mAnimeTemplate.cloneUnder(layer);
        image->active = true;
        images.push_back(image);
        // With no pictures the copies are still made but stay without a loop, as there would be no
        // index to draw.
        if (!mAnimeSps.empty()) {
            screen.routines().start(appearanceLoop(*image, mAnimeSps, screen.services().random,
                                                   screen.tweens()));
        }
    }
}

std::unique_ptr<BackgroundAnimeMgr> BackgroundAnimeMgr::addLayer(Screen& screen, Node& parent) {
    Node* layer = parent.addChild("decorLayer");
    // The template hangs under an inactive node of its own, while the constructor puts the copies
    // directly under the layer, beside that node.
    Node* templates = layer->addChild("decorTemplates");
    templates->active = false;
    Node* image = templates->addChild("decor");
    image->picture = "decor/0";
    image->size = PICTURE_SIZE;
    image->color = Color{1, 1, 1, 0};
    std::vector<std::string> pictures;
    for (int i = 0; i < PICTURE_COUNT; ++i) pictures.push_back("decor/" + std::to_string(i));
    return std::make_unique<BackgroundAnimeMgr>(screen, *layer, *image, std::move(pictures));
}

BackgroundAnimeMgr::Draw BackgroundAnimeMgr::drawAppearance(Random& random, int pictureCount) {
    // The draws share one random sequence, so reordering these lines changes the appearances a
    // given sequence produces.
    Draw d;
    d.panelIndex = random.range(pictureCount);
    d.firstWait = random.range(FIRST_WAIT_MIN, FIRST_WAIT_MAX);
    d.size = random.range(SCALE_MIN, SCALE_MAX);
    d.size2 = random.range(2) == 0 ? -1 : 1;
    d.posiX = random.range(-POSI_X, POSI_X);
    d.posiY = random.range(-POSI_Y, POSI_Y);
    d.rota = random.range(8);
    return d;
}

// The parameters are copied into the routine's frame, so it outlives this object safely;
// the nodes and the tween runner belong to the screen, which ends its routines first.
Routine BackgroundAnimeMgr::appearanceLoop(Node& image, std::vector<std::string> pictures,
                                           Random& random, TweenRunner& tweens) {
    for (;;) {
        // Everything is drawn anew each round, firstWait included, so it spaces every appearance:
        // a round lasts 2 to 7 seconds of waiting plus 6 and 2, 10 to 15 in all.
        const Draw d = drawAppearance(random, static_cast<int>(pictures.size()));
        co_await wait(d.firstWait);
        image.setPicture(pictures[static_cast<size_t>(d.panelIndex)]);
        image.position = {d.posiX, d.posiY};
        // Only x takes the sign: size 0.8 with size2 -1 gives (-0.8, 0.8), a mirrored picture of
        // the same size.
        image.scale = {d.size * static_cast<float>(d.size2), d.size};
        image.rotation = static_cast<float>(d.rota) * 45.0f;
        // The drift runs beside the fades, and its 8 seconds equal HOLD_TIME plus FADE_TIME, so it
        // ends with the fade-out. Keep them matched when changing one, or the picture stops early
        // or is still moving when the next round begins.
        tweens.play(tween::moveYTo(image, d.posiY - SINK, SINK_TIME));
        image.color = Color{1, 1, 1, 0};
        tweens.play(tween::colorTo(image, Color{1, 1, 1, SHOWN_ALPHA}, FADE_TIME));
        // Counted from the start of the fade-in, so full SHOWN_ALPHA lasts about 4 of these 6
        // seconds.
        co_await wait(HOLD_TIME);
        tweens.play(tween::colorTo(image, Color{1, 1, 1, 0}, FADE_TIME));
        co_await wait(FADE_TIME);
    }
}

}  // namespace tangrelle
