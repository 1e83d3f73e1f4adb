/*
 * Carries calls from the game to the page's script and to browser services such as sharing and the
 * clipboard. The C++ functions at the end turn strings into C pointers and flags into ints, and
 * the EM_JS bodies turn those back into JavaScript values. Most calls return nothing, so the game
 * does not learn whether the page had a handler.
 */
#include "platform/web/PageBridge.h"

#include <emscripten.h>

namespace {

// Each call forwards to a function of the page's script when it is there (a page without it,
// such as a bare test page, still runs the game).
EM_JS(void, tg_request_sync, (), {
    if (Module.tangrelle && Module.tangrelle.sync) Module.tangrelle.sync();
});
EM_JS(void, tg_first_frame, (), {
    if (Module.tangrelle && Module.tangrelle.firstFrame) Module.tangrelle.firstFrame();
});
EM_JS(void, tg_start_failed, (const char* message), {
    if (Module.tangrelle && Module.tangrelle.failed) Module.tangrelle.failed(UTF8ToString(message));
});
EM_JS(void, tg_start_failed_webgl, (), {
    if (Module.tangrelle && Module.tangrelle.failedWithoutWebGl) Module.tangrelle.failedWithoutWebGl();
});
EM_JS(void, tg_language, (const char* code), {
    if (Module.tangrelle && Module.tangrelle.language) Module.tangrelle.language(UTF8ToString(code));
});
// Returns 0 when the browser has no share function, and 1 once the sheet has been asked for. The
// promise settles later, so 1 does not mean that anything was shared; a player closing the sheet
// gives AbortError, which is not logged.
EM_JS(int, tg_share, (const char* text, const char* imagePath), {
    if (!navigator.share) return 0;
    var data = { text: UTF8ToString(text), url: location.href.split(/[?#]/)[0] };
    var path = UTF8ToString(imagePath);
    try {
        // An empty path skips the picture. A missing file makes FS.readFile throw, and the catch
        // below leaves data without files.
        if (path && typeof File === 'function' && navigator.canShare) {
            var file = new File([FS.readFile(path)], 'tangrelle.png', { type: 'image/png' });
            if (navigator.canShare({ files: [file] })) data.files = [file];
        }
    } catch (e) {
        console.log('share: no picture: ' + e.message);   // the text and address still go
    }
    navigator.share(data).catch(function (e) { if (e.name !== 'AbortError') console.log('share: ' + e.message); });
    return 1;
});
// Returns before the browser has finished the write: a refusal shows up in the console, and a
// browser without the clipboard function does nothing.
EM_JS(void, tg_clipboard, (const char* text), {
    var t = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(t).catch(function (e) { console.log('clipboard: ' + e.message); });
});
EM_JS(void, tg_download, (const char* name, const char* text), {
    if (Module.tangrelle && Module.tangrelle.download) Module.tangrelle.download(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, tg_code_box, (int japanese), {
    if (Module.tangrelle && Module.tangrelle.askCode) Module.tangrelle.askCode(!!japanese);
});
EM_JS(void, tg_persist, (), {
    if (Module.tangrelle && Module.tangrelle.persist) Module.tangrelle.persist();
});
EM_JS(void, tg_frame, (double seconds, double ms), {
    if (Module.tangrelle && Module.tangrelle.frame) Module.tangrelle.frame(seconds, ms);
});

// Five floats: left, top, right, bottom, device pixel ratio.
EM_JS(void, tg_safe_area, (float* out), {
    var area = (Module.tangrelle && Module.tangrelle.safeArea) ? Module.tangrelle.safeArea()
                                                               : [0, 0, 0, 0, window.devicePixelRatio || 1];
    for (var i = 0; i < 5; i++) HEAPF32[(out >> 2) + i] = area[i];
});

}  // namespace

namespace tangrelle::web {

// The script fills v through its heap address. HEAPF32 counts in floats, not bytes, hence the
// shift by 2: byte address 64 is index 16. The array must hold five floats, as the loop writes
// that many.
SafeArea readSafeArea() {
    float v[5] = {0, 0, 0, 0, 1};
    tg_safe_area(v);
    // A ratio of zero, below zero or NaN fails the comparison and becomes 1.
    return {v[0], v[1], v[2], v[3], v[4] > 0.0f ? v[4] : 1.0f};
}


void requestStorageSync() { tg_request_sync(); }
void firstFrameDrawn() { tg_first_frame(); }
void startFailed(const std::string& message) { tg_start_failed(message.c_str()); }
void startFailedWithoutWebGl() { tg_start_failed_webgl(); }
void languageChosen(const std::string& code) { tg_language(code.c_str()); }
bool openShareSheet(const std::string& text, const std::string& imagePath) {
    return tg_share(text.c_str(), imagePath.c_str()) != 0;
}
// Cuts the query and fragment, so page?a=1#b gives page. The returned buffer belongs to Emscripten
// and is reused by the next such call, so it is copied into a string at once.
std::string pageAddress() { return emscripten_run_script_string("location.href.split(/[?#]/)[0]"); }
void writeClipboard(const std::string& text) { tg_clipboard(text.c_str()); }
void downloadText(const std::string& fileName, const std::string& text) { tg_download(fileName.c_str(), text.c_str()); }
void openCodeBox(bool japanese) { tg_code_box(japanese ? 1 : 0); }
void askPersistentStorage() { tg_persist(); }
void reportFrame(double gameSeconds, double workMilliseconds) { tg_frame(gameSeconds, workMilliseconds); }

}  // namespace tangrelle::web
