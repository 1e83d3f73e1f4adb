#include "app/web/PageProbe.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/web/WebApp.h"
#include "platform/NodeSearch.h"
#include "play/GameMgr.h"
#include "play/SolutionDrop.h"
#include "title/TitleMgr.h"

// Read-only questions about the running game. Positions are answered as fractions of the
// canvas (0..1, y down), which the page turns into CSS pixels of the canvas on the screen.
// Each answer is kept in the app's answer buffer until the next question.
namespace tangrelle::web {

namespace {

// The director's overlay (toasts, simulated ads) lies over the screen: it is looked at first.
Node* findActive(Director& director, const std::string& name) {
    if (Node* found = findActiveIn(director.overlay(), name)) return found;
    Screen* screen = director.screen();
    return screen ? findActiveIn(screen->root(), name) : nullptr;
}

std::string where(const Director& director, Vec2 layout) {
    const Viewport& v = director.viewport();
    const Vec2 p = v.toPixel(layout);
    char text[64];
    std::snprintf(text, sizeof text, "%.5f %.5f", p.x / v.pixelWidth, 1.0f - p.y / v.pixelHeight);
    return text;
}

}  // namespace

void exposeProbe(WebApp& app) {
    EM_ASM({ Module.tangrelle = Module.tangrelle || {}; Module.tangrelle.app = $0; }, &app);
}

}  // namespace tangrelle::web

using tangrelle::web::WebApp;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tg_probe_scene(WebApp* app) {
    app->probeAnswer = app->director().sceneName();
    return app->probeAnswer.c_str();
}

// "x y" of the topmost active node called `name` (overlay first), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_node(WebApp* app, const char* name) {
    using namespace tangrelle;
    Node* node = web::findActive(app->director(), name);
    app->probeAnswer = node ? web::where(app->director(), node->worldPosition()) : "";
    return app->probeAnswer.c_str();
}

// The text of the topmost active node called `name`, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_text(WebApp* app, const char* name) {
    using namespace tangrelle;
    Node* node = web::findActive(app->director(), name);
    app->probeAnswer = node && node->text ? node->text->value : "";
    return app->probeAnswer.c_str();
}

// The words of the director's notice (the toast over every screen), or "" when none shows.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_notice(WebApp* app) {
    const tangrelle::Node* notice = app->director().notice();
    const tangrelle::Node* words = notice && !notice->children().empty() ? notice->children().front().get() : nullptr;
    app->probeAnswer = words && words->text ? words->text->value : "";
    return app->probeAnswer.c_str();
}

// How to place piece `piece` of the stage by its solution: "drag FX FY TX TY" from its
// tray slot to the spot that puts it on its cells, "tap FX FY" when the slot must be turned
// first, "" when the piece is in no slot or there is no play screen.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_place(WebApp* app, int piece) {
    using namespace tangrelle;
    app->probeAnswer.clear();
    auto* game = dynamic_cast<GameMgr*>(app->director().screen());
    if (!game || piece < 0 || piece >= game->pieceCount()) return app->probeAnswer.c_str();
    const SolutionDrop drop = solutionDrop(*game, piece);
    if (!drop.inTray()) return app->probeAnswer.c_str();
    if (!drop.fits())
        app->probeAnswer = "tap " + web::where(app->director(), drop.from);
    else
        app->probeAnswer = "drag " + web::where(app->director(), drop.from) + " " + web::where(app->director(), drop.to);
    return app->probeAnswer.c_str();
}

// What the keys have to do to place piece `piece` by its solution:
// "SLOT HELD CELL ORIGIN WIDTH TUTORIAL": the tray slot that holds it, the slot the keys hold
// now (-1: none), the cell the held panel is over, the cell its origin must go on with the
// orientation the slot shows (-1: turn it first), the board's width and the tutorial's step
// (99: none); "" when the piece is in no slot or there is no play screen.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_keys(WebApp* app, int piece) {
    using namespace tangrelle;
    app->probeAnswer.clear();
    auto* game = dynamic_cast<GameMgr*>(app->director().screen());
    if (!game || piece < 0 || piece >= game->pieceCount()) return app->probeAnswer.c_str();
    const SolutionDrop drop = solutionDrop(*game, piece);
    if (!drop.inTray()) return app->probeAnswer.c_str();
    app->probeAnswer = std::to_string(drop.slot) + " " + std::to_string(game->keyHeldSlot) + " " +
                       std::to_string(game->keyCell) + " " + std::to_string(drop.originCell) + " " +
                       std::to_string(game->width) + " " + std::to_string(game->tutoKbn);
    return app->probeAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE int tg_probe_pieces(WebApp* app) {
    auto* game = dynamic_cast<tangrelle::GameMgr*>(app->director().screen());
    return game ? game->pieceCount() : -1;
}

// A stored value as the game reads it: the text, or the integer in decimal.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_stored(WebApp* app, const char* key, int isInt) {
    auto& store = app->store();
    app->probeAnswer = isInt ? std::to_string(store.getInt(key, -999999)) : store.getString(key, "<none>");
    return app->probeAnswer.c_str();
}

// "GRID LIST": how far the title's stage grid and level list are scrolled (layout units),
// "" when the title is not shown.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_scroll(WebApp* app) {
    auto* title = dynamic_cast<tangrelle::TitleMgr*>(app->director().screen());
    app->probeAnswer = title ? std::to_string(title->stageScrollView->offset()) + " " +
                                   std::to_string(title->categoryScrollView->offset())
                             : "";
    return app->probeAnswer.c_str();
}

// "FRAMES PIXELS LAYERS DRAWN": frames drawn, window pixels drawn anew and redraws of the
// still layer since the start, and pictures and texts drawn in the last frame.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_drawing(WebApp* app) {
    const auto stats = app->drawStats();
    app->probeAnswer = std::to_string(stats.framesDrawn) + " " + std::to_string(stats.redrawnPixels) + " " +
                       std::to_string(stats.stillLayerRedraws) + " " + std::to_string(stats.drawnLastFrame);
    return app->probeAnswer.c_str();
}

// "closed" before the first touch opened sound, else "open held|playing P/S": P of the S
// sounding mixer channels are paused.
EMSCRIPTEN_KEEPALIVE const char* tg_probe_sound(WebApp* app) {
    const auto& audio = app->audio();
    if (!audio.isOpen()) {
        app->probeAnswer = "closed";
    } else {
        app->probeAnswer = std::string("open ") + (audio.paused() ? "held " : "playing ") +
                           std::to_string(Mix_Paused(-1)) + "/" + std::to_string(Mix_Playing(-1));
    }
    return app->probeAnswer.c_str();
}

}  // extern "C"
