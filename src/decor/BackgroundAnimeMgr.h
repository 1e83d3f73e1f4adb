#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace tangrelle {

class Screen;

// Six decorative pictures on a background layer, each appearing at a random place, size,
// mirror and turn, drifting down and fading out, in its own endless loop.
class BackgroundAnimeMgr {
public:
    // Makes the six copies of `mAnimeTemplate` under `mainAnimeObj` and starts their loops
    // on the screen's routines. `mAnimeSps` needs at least one picture id.
    BackgroundAnimeMgr(Screen& screen, Node& mainAnimeObj, const Node& mAnimeTemplate,
                       std::vector<std::string> mAnimeSps);

    // The game's own decorations on a new layer appended to `parent` (put it right after the
    // screen's background so that it draws behind everything else): pictures "decor/0".."5",
    // invisible until their first appearance.
    static std::unique_ptr<BackgroundAnimeMgr> addLayer(Screen& screen, Node& parent);

    Node* mainAnimeObj;
    std::vector<std::string> mAnimeSps;
    std::vector<Node*> images;   // the six copies

    static constexpr int IMAGE_COUNT = 6;
    static constexpr int PICTURE_COUNT = 6;
    static constexpr Vec2 PICTURE_SIZE{120, 120};
    static constexpr float FIRST_WAIT_MIN = 2.0f, FIRST_WAIT_MAX = 7.0f;
    static constexpr float SCALE_MIN = 0.7f, SCALE_MAX = 1.0f;
    static constexpr float POSI_X = 320.0f, POSI_Y = 568.0f;
    static constexpr float SINK = 200.0f, SINK_TIME = 8.0f;
    static constexpr float FADE_TIME = 2.0f, SHOWN_ALPHA = 0.8f, HOLD_TIME = 6.0f;

    // One appearance's draws, in the order they are drawn.
    struct Draw {
        int panelIndex = 0;
        float firstWait = 0.0f;
        float size = 1.0f;
        int size2 = 1;       // -1 mirrored, 1 not
        float posiX = 0.0f, posiY = 0.0f;
        int rota = 0;        // steps of 45 degrees
    };
    static Draw drawAppearance(Random& random, int pictureCount);

private:
    static Routine appearanceLoop(Node& image, std::vector<std::string> pictures,
                                  Random& random, TweenRunner& tweens);
};

}  // namespace tangrelle
