#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace tangrelle::doubles {

// Stand-ins for the services of platform/Services.h that a test can set up and look into.

// The store in memory, with faults on demand: while `failWrites` is set every write fails
// and changes nothing, as on a full disk. Transactions are all or nothing; `commits` counts
// the committed ones (a write outside a transaction is one).
class MemoryStore : public SettingsStore {
public:
    int32_t getInt(const std::string& key, int32_t defaultValue) override;
    bool setInt(const std::string& key, int32_t value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool deleteKey(const std::string& key) override;
    bool deleteAll() override;
    bool contains(const std::string& key) override { return has(key); }
    bool transaction(const std::function<void(SettingsStore& tx)>& body) override;
    bool has(const std::string& key) const;
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> strings;
    bool failWrites = false;
    int writesBeforeFailure = -1;  // >= 0: that many more writes succeed, then failWrites is set
    int commits = 0;
    int failedWrites = 0;

private:
    bool begin();      // false (and counted) while writes fail
    void committed();  // counts a write outside a transaction
    int depth_ = 0;
    bool txFailed_ = false;
};

class CaptureLog : public Log {
public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    bool contains(std::string_view line) const;  // a line equal to `line`
    std::vector<std::string> lines;
};

// Records every play, so tests can ask which clips sounded.
class RecordingAudio : public Audio {
public:
    std::unique_ptr<AudioPlayer> makePlayer(const std::string& clipId, bool loop) override;
    std::vector<std::string> played;  // clip ids in the order play() was called
    int countPlayed(const std::string& clipId) const;
};

class FakeSystem : public System {
public:
    bool isJapanese() const override { return japanese; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::string readOnlyDir() const override { return readOnly; }
    std::string writableDir() const override { return writable; }
    void setClipboard(const std::string& text) override { clipboard = text; }
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) override;
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    bool japanese = false;
    std::string readOnly = "/ro", writable = "/rw", clipboard;
    bool failWrites = false;   // writeFile fails and writes nothing (a full disk)
    std::vector<std::string> opened;
    std::map<std::string, std::vector<uint8_t>> files;
};

// Ads whose loads and events the test controls.
class FakeRewardedVideo : public RewardedVideo {
public:
    void load(const std::string& unitId) override { ++loads; lastUnit = unitId; }
    bool isLoaded() const override { return loaded; }
    void show() override { ++shows; }
    bool loaded = false;
    int loads = 0, shows = 0;
    std::string lastUnit;
};
class FakeAds;
// Removes itself from its FakeAds' list when destroyed (if the FakeAds still exists).
class FakeInterstitial : public Interstitial {
public:
    ~FakeInterstitial() override;
    void load() override { ++loads; }
    bool isLoaded() const override { return loaded; }
    void show() override { ++shows; }
    void destroy() override { destroyed = true; }
    bool loaded = false, destroyed = false;
    int loads = 0, shows = 0;
    std::string unitId;

private:
    friend class FakeAds;
    FakeAds* owner_ = nullptr;
    std::weak_ptr<bool> registry_;
};
class FakeAds : public Ads {
public:
    void initialize(const std::string& appId) override { initialized.push_back(appId); }
    void showBanner(const std::string& unitId) override { banners.push_back(unitId); }
    std::unique_ptr<Interstitial> makeInterstitial(const std::string& unitId) override;
    RewardedVideo& rewardedVideo() override { return video; }
    void pump(float) override {}
    void clearListeners() override;
    std::vector<std::string> initialized, banners;
    FakeRewardedVideo video;
    // Every one made and not yet destroyed; the callers own them.
    std::vector<FakeInterstitial*> interstitials;
    bool interstitialsLoaded = false;              // state given to new interstitials
    int clears = 0;                                // clearListeners() calls

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FakeShare : public Share {
public:
    void share(const std::string& text, const std::string& link,
               const std::string& imagePath) override;
    struct Call { std::string text, link, imagePath; };
    std::vector<Call> calls;
};

class FakeKeyboard : public Keyboard {
public:
    bool wentDown(Key key) const override { return down.count(key) != 0; }
    bool ctrlHeld() const override { return ctrl; }
    std::set<Key> down;   // cleared by TestGame after each tick
    bool ctrl = false;
};

class FixedTime : public LocalTime {
public:
    std::string format(const std::string& pattern) const override;
    int year = 2026, month = 12, day = 23, hour = 9, minute = 5, second = 7;
};

class FakeCapture : public ScreenCapture {
public:
    bool savePng(const std::string& path) override { saved.push_back(path); return true; }
    std::vector<std::string> saved;
};

// The clipboard and paste box of a test: what was copied or saved, and the codes the
// "player" will give when asked (one per question).
class FakeCodeExchange : public CodeExchange {
public:
    void copy(const std::string& text) override { copied.push_back(text); }
    bool savesFiles() const override { return files; }
    void saveFile(const std::string& fileName, const std::string& text) override { saved.push_back({fileName, text}); }
    void askForCode(bool japaneseAsked) override {
        ++asked;
        japanese = japaneseAsked;
        if (!answers.empty()) {
            pending = answers.front();
            answers.erase(answers.begin());
        }
    }
    std::optional<std::string> takeCode() override {
        std::optional<std::string> code = pending;
        pending.reset();
        return code;
    }
    bool files = false;
    std::vector<std::string> copied;
    std::vector<std::pair<std::string, std::string>> saved;
    std::vector<std::string> answers;
    std::optional<std::string> pending;
    int asked = 0;
    bool japanese = false;
};

}  // namespace tangrelle::doubles
