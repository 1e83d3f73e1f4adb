#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tangrelle {

// Key-value settings store of 32-bit integers and texts. A write returns true when it is
// durable; false when it could not be written (disk full, I/O error), which the caller may
// pass on to the player.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int32_t getInt(const std::string& key, int32_t defaultValue) = 0;
    virtual bool setInt(const std::string& key, int32_t value) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool deleteKey(const std::string& key) = 0;
    virtual bool deleteAll() = 0;
    // True when the key holds a value of either kind.
    virtual bool contains(const std::string& key) = 0;
    // Runs `body` as one transaction on `tx`: its reads see the stored state and its own
    // writes, no other writer comes in between, and either every write of it is kept or
    // none is. Returns true when committed. A transaction inside `body` joins the outer one.
    virtual bool transaction(const std::function<void(SettingsStore& tx)>& body) = 0;
    // Writes again whatever could not be written before; true when nothing is left waiting.
    virtual bool flush() { return true; }
};

// Random source: range(n) is a uniform integer in [0, n) (0 when n <= 0); range(a, b) a
// uniform float with both ends included.
class Random {
public:
    virtual ~Random() = default;
    virtual int range(int n) = 0;
    virtual float range(float a, float b) = 0;
};

// The debug log, and the few screens whose printed lines are their product (the stage
// generator's stage strings): `output` is for those and reaches the person who ran the
// program however the log is kept.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(std::string_view line) = 0;
    virtual void output(std::string_view line) { write(line); }
};

// One clip in one player. Clip ids name the synthesized clips ("game/haiti", "game/bgm").
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play() = 0;              // from the start, even if it is sounding
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void setVolume(float volume) = 0;  // 0..1
    virtual float volume() const = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual std::unique_ptr<AudioPlayer> makePlayer(const std::string& clipId, bool loop) = 0;
};

// Operating-system services.
class System {
public:
    virtual ~System() = default;
    virtual bool isJapanese() const = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string readOnlyDir() const = 0;   // the game's data folder (assets)
    virtual std::string writableDir() const = 0;   // the player's folder, no trailing '/'
    virtual void setClipboard(const std::string& text) = 0;
    virtual std::optional<std::vector<uint8_t>> readFile(const std::string& path) = 0;
    virtual bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
};

// Advertising, shaped like a phone ad network: objects load, report loaded, show, and
// raise events. Events are delivered on the screen thread (from Ads::pump, which the
// frame loop calls during the input phase).
class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    std::function<void()> onClosed;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    std::function<void()> onClosed;
    std::function<void()> onRewarded;
    std::function<void()> onFailedToLoad;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void showBanner(const std::string& unitId) = 0;     // bottom of the screen
    virtual std::unique_ptr<Interstitial> makeInterstitial(const std::string& unitId) = 0;
    virtual RewardedVideo& rewardedVideo() = 0;                 // one for the whole run
    virtual void pump(float dt) = 0;                            // deliver due events
    virtual void clearListeners() = 0;                          // on screen switch
};

class Share {
public:
    virtual ~Share() = default;
    virtual void share(const std::string& text, const std::string& link,
                       const std::string& imagePath) = 0;
};

// The keys the game knows. Digit1..Digit9 and Digit0 are the number row (and the keypad);
// Question is the key that carries "?" and "/"; Other is any key not listed.
enum class Key {
    A, Z, Escape, F11, Other,
    Left, Right, Up, Down, Tab, Enter, Space, Backspace, Delete,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    R, U, H, I, C, F1, Question,
};

// One key that went down, with the modifiers held in its event.
struct KeyPress {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
};

// 0..9 for a digit key (Digit0 is 0), -1 for any other key.
constexpr int digitOf(Key key) {
    if (key == Key::Digit0) return 0;
    if (key >= Key::Digit1 && key <= Key::Digit9) return static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1;
    return -1;
}

// Keys that went down in the current frame.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool wentDown(Key key) const = 0;
    virtual bool ctrlHeld() const = 0;   // Ctrl was held with the keys that went down
};

// Local date and time formatted with a pattern of yyyy, MM, dd, HH, mm, ss.
class LocalTime {
public:
    virtual ~LocalTime() = default;
    virtual std::string format(const std::string& pattern) const = 0;
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    virtual bool savePng(const std::string& path) = 0;
};

// Where a transfer code of the progress goes to and comes from: the clipboard, and in the
// page also a file to download and the page's paste box (where a file may be opened too).
class CodeExchange {
public:
    virtual ~CodeExchange() = default;
    virtual void copy(const std::string& text) = 0;
    virtual bool savesFiles() const = 0;
    virtual void saveFile(const std::string& fileName, const std::string& text) = 0;
    // Asks the player for a code: the desktop takes the clipboard's text at once, the page
    // opens its paste box. The answer is taken with takeCode(), on this or a later frame.
    virtual void askForCode(bool japanese) = 0;
    // The code given since the last call, once; nullopt while there is none (or the player
    // closed the paste box without one).
    virtual std::optional<std::string> takeCode() = 0;
};

class SceneSwitcher {
public:
    virtual ~SceneSwitcher() = default;
    // Takes effect at the end of the current frame; the old screen is discarded whole.
    virtual void switchScene(const std::string& sceneName) = 0;
};

// Everything a screen may reach, passed in by the front end. Never global.
struct Services {
    SettingsStore& store;
    Random& random;
    Log& log;
    Audio& audio;
    System& system;
    Ads& ads;
    Share& share;
    Keyboard& keyboard;
    LocalTime& time;
    ScreenCapture& capture;
    SceneSwitcher& scenes;
    CodeExchange& codes;
};

// Formats a broken-down local time with the pattern letters above (pure; tested).
std::string formatTimePattern(const std::string& pattern, int year, int month, int day,
                              int hour, int minute, int second);

}  // namespace tangrelle
