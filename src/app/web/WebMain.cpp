// The page's entry point. The page script passes the URL's parameters as arguments
// (?stage=5-12&lang=ja&ads=off&debug -> --stage 5-12 --lang ja --ads off --debug) and
// mounts the player's folder from IndexedDB before this runs.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/web/PageProbe.h"
#include "app/web/WebApp.h"
#include "platform/web/PageBridge.h"

using namespace tangrelle;

namespace {

struct Loop {
    std::unique_ptr<web::WebApp> app;
    double last = 0.0;
};

void oneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double now = emscripten_get_now();
    const float dt = loop->last > 0.0 ? static_cast<float>((now - loop->last) / 1000.0) : 1.0f / 60.0f;
    loop->last = now;
    loop->app->frame(dt);
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseArguments(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "tangrelle: " << parsed.error << "\n";
        web::startFailed("Tangrelle: " + parsed.error);
        return 2;
    }
    std::string error;
    auto loop = std::make_unique<Loop>();
    loop->app = web::WebApp::create(parsed.options, error);
    if (!loop->app) {
        std::cerr << "tangrelle: " << error << "\n";
        web::startFailed("Tangrelle: " + error);
        return 1;
    }
    web::exposeProbe(*loop->app);
    // The loop lives as long as the page: main returns, the browser calls oneFrame on
    // every animation frame.
    emscripten_set_main_loop_arg(oneFrame, loop.release(), 0, 0);
    return 0;
}
