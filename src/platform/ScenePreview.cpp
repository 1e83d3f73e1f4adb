#include "platform/ScenePreview.h"

namespace tangrelle {

namespace {

// Copying leaves the real stream where it was. A source of another type cannot be copied, so it
// gets a fixed seed and its draws need not match.
SeededRandom copyOfStream(Random& real) {
    if (const auto* seeded = dynamic_cast<const SeededRandom*>(&real)) return *seeded;
    return SeededRandom(1);
}

// Remembers the volume so that a screen reads back what it set, but never reports playing, even
// after play().
class SilentPlayer final : public AudioPlayer {
public:
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
    void setVolume(float volume) override { volume_ = volume; }
    float volume() const override { return volume_; }

private:
    float volume_ = 1.0f;
};

class NoInterstitial final : public Interstitial {
public:
    void load() override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

}  // namespace

ScenePreview::ScenePreview(const Services& real, const Factory& factory, const Viewport& viewport)
    : store_(real.store), random_(copyOfStream(real.random)), viewport_(viewport) {
    // The screens previewed never hand codes on: the real exchange fills the place.
    services_ = std::make_unique<Services>(Services{store_, random_, log_, audio_, real.system, ads_, real.share,
                                                    real.keyboard, real.time, real.capture, scenes_, real.codes});
    // Screen keeps references to both arguments, so it gets the members, which outlive it, and not
    // the caller's viewport.
    screen_ = factory(*services_, viewport_);
    if (!screen_) return;
    screen_->relayout();
    screen_->open();
}

ScenePreview::~ScenePreview() {
    if (!screen_) return;
    // As the director ends a screen: its routines and tweens may refer to the derived
    // screen's members.
    screen_->routines().stopAll();
    screen_->tweens().killAll();
    screen_.reset();
}

// A key last written here as a string hides any real integer: after setString("a", "x"),
// getInt("a", 5) gives 5.
int32_t ScenePreview::ReadOnlyStore::getInt(const std::string& key, int32_t defaultValue) {
    if (auto it = ints_.find(key); it != ints_.end()) return it->second;
    if (allDeleted_ || deleted_.count(key) || strings_.count(key)) return defaultValue;
    return real_.getInt(key, defaultValue);
}

std::string ScenePreview::ReadOnlyStore::getString(const std::string& key, const std::string& defaultValue) {
    if (auto it = strings_.find(key); it != strings_.end()) return it->second;
    if (allDeleted_ || deleted_.count(key) || ints_.count(key)) return defaultValue;
    return real_.getString(key, defaultValue);
}

// Erasing the other type keeps a key in one map at most. A mark in deleted_ may stay, since reads
// look at the maps first.
bool ScenePreview::ReadOnlyStore::setInt(const std::string& key, int32_t value) {
    strings_.erase(key);
    ints_[key] = value;
    return true;
}

bool ScenePreview::ReadOnlyStore::setString(const std::string& key, const std::string& value) {
    ints_.erase(key);
    strings_[key] = value;
    return true;
}

bool ScenePreview::ReadOnlyStore::deleteKey(const std::string& key) {
    ints_.erase(key);
    strings_.erase(key);
    deleted_.insert(key);
    return true;
}

// The flag hides every real key from now on, so single deletion marks are no longer needed.
bool ScenePreview::ReadOnlyStore::deleteAll() {
    ints_.clear();
    strings_.clear();
    deleted_.clear();
    allDeleted_ = true;
    return true;
}

bool ScenePreview::ReadOnlyStore::contains(const std::string& key) {
    if (ints_.count(key) || strings_.count(key)) return true;
    if (allDeleted_ || deleted_.count(key)) return false;
    return real_.contains(key);
}

// The body works directly on the overlay, so its writes show at once and there is no commit step.
bool ScenePreview::ReadOnlyStore::transaction(const std::function<void(SettingsStore& tx)>& body) {
    body(*this);
    return true;
}

std::unique_ptr<AudioPlayer> ScenePreview::SilentAudio::makePlayer(const std::string&, bool) {
    return std::make_unique<SilentPlayer>();
}

std::unique_ptr<Interstitial> ScenePreview::NoAds::makeInterstitial(const std::string&) {
    return std::make_unique<NoInterstitial>();
}

}  // namespace tangrelle
