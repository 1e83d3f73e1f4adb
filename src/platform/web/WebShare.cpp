#include "platform/web/WebShare.h"

#include "platform/sdl/SdlServices.h"
#include "platform/web/PageBridge.h"

namespace tangrelle::web {

void WebShare::share(const std::string& text, const std::string& link, const std::string& imagePath) {
    if (openShareSheet(text, link)) {
        // The picture stays in the game's folder: a page can only share files the player
        // picked or the page fetched, which the share text does not need.
        if (!imagePath.empty()) log_.write("Share picture (not sent by the page): " + imagePath);
        return;
    }
    writeClipboard(sdl::ClipboardShare::clipboardText(text, link));
    fallback_.share(text, link, imagePath);
}

}  // namespace tangrelle::web
