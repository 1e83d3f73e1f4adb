#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/Screen.h"
#include "platform/SeededRandom.h"
#include "platform/Services.h"

namespace tangrelle {

// A screen built and opened ahead of its switch, only to be looked at: while the old screen
// fades out, the front end draws the preview's pictures and texts into its caches (nothing
// reaches the window), so the real screen's first frame finds them ready. The preview
// reads the game's settings but writes none, plays no sound, loads no ads, switches no
// screen and logs nothing; its random draws come from a copy of the game's stream, so it
// makes the same choices as the real screen opened next. It is never ticked.
class ScenePreview {
public:
    using Factory = std::function<std::unique_ptr<Screen>(Services&, const Viewport&)>;
    ScenePreview(const Services& real, const Factory& factory, const Viewport& viewport);
    ~ScenePreview();
    ScenePreview(const ScenePreview&) = delete;
    ScenePreview& operator=(const ScenePreview&) = delete;

    // Null when the factory made no screen.
    const Node* root() const { return screen_ ? &screen_->root() : nullptr; }

private:
    // Reads the game's store; keeps its own writes and deletions to itself.
    class ReadOnlyStore final : public SettingsStore {
    public:
        explicit ReadOnlyStore(SettingsStore& real) : real_(real) {}
        int32_t getInt(const std::string& key, int32_t defaultValue) override;
        bool setInt(const std::string& key, int32_t value) override;
        std::string getString(const std::string& key, const std::string& defaultValue) override;
        bool setString(const std::string& key, const std::string& value) override;
        bool deleteKey(const std::string& key) override;
        bool deleteAll() override;
        bool contains(const std::string& key) override;
        bool transaction(const std::function<void(SettingsStore& tx)>& body) override;

    private:
        SettingsStore& real_;
        std::map<std::string, int32_t> ints_;
        std::map<std::string, std::string> strings_;
        std::set<std::string> deleted_;
        bool allDeleted_ = false;
    };
    class SilentAudio final : public Audio {
    public:
        std::unique_ptr<AudioPlayer> makePlayer(const std::string& clipId, bool loop) override;
    };
    class NoAds final : public Ads {
    public:
        void initialize(const std::string&) override {}
        void showBanner(const std::string&) override {}
        std::unique_ptr<Interstitial> makeInterstitial(const std::string&) override;
        RewardedVideo& rewardedVideo() override { return video_; }
        void pump(float) override {}
        void clearListeners() override {}

    private:
        class NoVideo final : public RewardedVideo {
        public:
            void load(const std::string&) override {}
            bool isLoaded() const override { return false; }
            void show() override {}
        };
        NoVideo video_;
    };
    class NoLog final : public Log {
    public:
        void write(std::string_view) override {}
    };
    class NoSwitch final : public SceneSwitcher {
    public:
        void switchScene(const std::string&) override {}
    };

    ReadOnlyStore store_;
    SeededRandom random_;
    NoLog log_;
    SilentAudio audio_;
    NoAds ads_;
    NoSwitch scenes_;
    std::unique_ptr<Services> services_;
    Viewport viewport_;
    std::unique_ptr<Screen> screen_;   // last: it goes first
};

}  // namespace tangrelle
