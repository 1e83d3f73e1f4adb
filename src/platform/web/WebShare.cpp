#include "platform/web/WebShare.h"

#include "platform/sdl/SdlServices.h"
#include "platform/web/PageBridge.h"

namespace tangrelle::web {

// The link is the page's own address: whoever gets it opens the game where it was played
// (the configured link is for the desktop, which has no address of its own).
void WebShare::share(const std::string& text, const std::string&, const std::string& imagePath) {
    if (openShareSheet(text, imagePath)) return;
    const std::string link = pageAddress();
    writeClipboard(sdl::ClipboardShare::clipboardText(text, link));
    fallback_.share(text, link, imagePath);
}

}  // namespace tangrelle::web
