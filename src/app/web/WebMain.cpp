// The page's entry point. The page script passes its folders, then "--" and the address's
// parameters as name, value pairs (?stage=5-12&debug -> -- stage 5-12 debug ""), read as
// the desktop's flags are but never stopping the game (see PageParameters.h); it mounts the
// player's folder from IndexedDB before this runs.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/PageParameters.h"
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
    const PageStart start = parsePageStart(argc, argv);
    if (!start.error.empty()) {   // the page's own arguments: a fault of the page, not the link
        std::cerr << "tangrelle: " << start.error << "\n";
        web::startFailed("Tangrelle: " + start.error);
        return 2;
    }
    web::WebApp::StartFailure failure;
    auto loop = std::make_unique<Loop>();
    loop->app = web::WebApp::create(start.options, failure);
    if (!loop->app) {
        std::cerr << "tangrelle: " << failure.message << "\n";
        if (failure.noWebGl) web::startFailedWithoutWebGl();
        else web::startFailed("Tangrelle: " + failure.message);
        return 1;
    }
    web::exposeProbe(*loop->app);
    const bool japanese = loop->app->japanese();
    web::languageChosen(japanese ? "ja" : "en");
    if (!start.ignored.empty()) {
        for (const AddressParameter& p : start.ignored)
            loop->app->log().write("Ignored in the address: " + shortParameter(p));
        loop->app->director().showNotice(ignoredNotice(start.ignored, japanese));
    }
    // The loop lives as long as the page: main returns, the browser calls oneFrame on
    // every animation frame.
    emscripten_set_main_loop_arg(oneFrame, loop.release(), 0, 0);
    return 0;
}
