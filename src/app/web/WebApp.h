#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/Session.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/SqliteStore.h"
#include "platform/web/GestureAudio.h"
#include "platform/web/PageBridge.h"
#include "platform/web/SyncedStore.h"
#include "platform/web/WebCodeExchange.h"
#include "platform/web/WebShare.h"

namespace tangrelle::web {

// The whole game in the page: the desktop's front end, store and session with the page's
// sound, share and IndexedDB copy, kept on the heap for as long as the page lives, and one
// frame per animation frame of the browser.
class WebApp {
public:
    // Why the game could not start.
    struct StartFailure {
        std::string message;
        bool noWebGl = false;   // the browser gives the page no WebGL to draw with
    };
    // Builds everything; null with the failure when the game cannot start.
    static std::unique_ptr<WebApp> create(const AppOptions& options, StartFailure& failure);

    // One frame of `dt` seconds (at most MAX_STEP), then the store's writes of the frame go
    // to IndexedDB.
    void frame(float dt);
    static constexpr float MAX_STEP = 0.1f;

    // The player's first touch, click or key: sound may start now.
    void openAudio() { audio_.open(); }
    // The page was hidden (another tab, a locked phone) or shown again: sound holds or goes on.
    void pageShown(bool shown) { audio_.setPaused(!shown); }
    const GestureAudio& audio() const { return audio_; }
    // The browser's Back: the screen goes back a step; false when the page may be left.
    bool back() { return director().back(); }

    // The page cannot keep the data folder in IndexedDB (a copy failed, or the database
    // would not open): logged, and the player sees the desktop's "cannot save" notice. The
    // page calls this once per trouble.
    void storageFailed(const std::string& why);
    // Saved files that could not be read were moved aside and the rest was loaded: logged,
    // and the player is told that part of the progress is missing.
    void storageSetAside(const std::string& what);
    static std::string setAsideText(bool japanese);
    // The page wrote the music it fetched after the first frame into the sounds folder.
    void soundsArrived() { audio_.clipsArrived(); }

    Director& director() { return session_.director(); }
    SettingsStore& store() { return session_.store(); }
    Log& log() { return frontEnd_->log(); }
    sdl::FrontEnd::DrawStats drawStats() const { return frontEnd_->drawStats(); }
    // The language the game shows: --lang, else the browser's.
    bool japanese() { return frontEnd_->system().isJapanese(); }

    // The page's paste box answered.
    void codeGiven(const std::string& text) { codes_.give(text); }

    // The last answer of the page probe (PageProbe.cpp), valid until its next question.
    std::string probeAnswer;

private:
    WebApp(const AppOptions& options, std::unique_ptr<sdl::FrontEnd> frontEnd, std::unique_ptr<SqliteStore> sqlite);

    std::unique_ptr<sdl::FrontEnd> frontEnd_;
    std::unique_ptr<SqliteStore> sqlite_;
    SyncedStore synced_;          // on the SQLite store: marks the frames that wrote
    GestureAudio audio_;
    WebShare share_;
    WebCodeExchange codes_;
    Session session_;             // its pending-writes store sits on synced_
    bool drawn_ = false;
    // The canvas's WebGL context lost and restored: drawing stops, then starts again on a new
    // renderer. Listened to again whenever the window was made anew (its handlers go with it).
    void watchGraphics();
    int watchedRebuilds_ = -1;
    // Persistent storage is asked for once, when the stored progress first holds a clear.
    void askToKeepStorage();
    bool storageAsked_ = false;
    // The safe area is read from the page every few frames (a rotation changes it).
    void followSafeArea();
    static constexpr int SAFE_AREA_EVERY = 10;   // frames
    int framesToSafeArea_ = 0;
    std::optional<SafeArea> safeArea_;
};

}  // namespace tangrelle::web
