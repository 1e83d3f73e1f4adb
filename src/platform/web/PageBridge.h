#pragma once

#include <string>

// Calls from the game's front end into the page's script (src/platform/web/shell/page.js).
namespace tangrelle::web {

// Copies the data folder to IndexedDB now (one copy at a time; a request made while one is
// under way runs right after it).
void requestStorageSync();
// Tells the page that the first frame is on the screen.
void firstFrameDrawn();
// Tells the page that the game cannot start, and why (shown in place of the loading text).
void startFailed(const std::string& message);
// Tells the page that the browser cannot give it WebGL (the page says so in its language).
void startFailedWithoutWebGl();
// Tells the page the language the game shows ("ja" or "en"), for its <html lang>.
void languageChosen(const std::string& code);
// The page's share sheet when the browser has one (true: it was opened), with the page's
// own address (without its query) as the link, and the picture at `imagePath` of the page's
// file system as a file where the browser can share files (nothing when `imagePath` is
// empty or unreadable).
bool openShareSheet(const std::string& text, const std::string& imagePath);
// The page's own address without its query and fragment.
std::string pageAddress();
// Writes the text to the page's clipboard (asynchronously; failures are logged by the page).
void writeClipboard(const std::string& text);
// Offers `text` as a file called `fileName` to download.
void downloadText(const std::string& fileName, const std::string& text);
// Opens the page's paste box for a transfer code (its words in Japanese or English); its
// answer comes back through tg_code_given (src/app/web/WebApp.cpp).
void openCodeBox(bool japanese);
// Asks the browser once to keep the page's storage when it runs short of room (the page
// logs the answer).
void askPersistentStorage();
// The page's safe area: the insets of the screen's edges the game keeps clear (CSS pixels)
// and the device pixels per CSS pixel.
struct SafeArea {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float pixelsPerPoint = 1.0f;
    bool operator==(const SafeArea&) const = default;
};
SafeArea readSafeArea();
// The last frame, for the page's frame statistics: the game time it moved on (seconds) and
// how long the game's own work took (milliseconds).
void reportFrame(double gameSeconds, double workMilliseconds);

}  // namespace tangrelle::web
