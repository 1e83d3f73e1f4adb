/*
 * Polls the keyboard once per update and, on a press of key A, saves a time-stamped screenshot and
 * logs whether it worked.
 */
#include "decor/Cam.h"

namespace tangrelle {

Cam::Cam(Services& services, std::string folder) : services_(services), folder_(std::move(folder)) {
    // An empty folder stays empty, so the path is then just the file name.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void Cam::update() {
    if (!services_.keyboard.wentDown(Key::A)) return;
    // The name is precise to one second, so two presses within the same second give the same path.
    const std::string path = folder_ + services_.time.format(NAME_PATTERN) + ".png";
    if (services_.capture.savePng(path)) {
        services_.log.write("screenshot " + path);
    } else {
        services_.log.write("screenshot failed: " + path);
    }
}

}  // namespace tangrelle
