/*
 * Bodies of the in-memory services that tests set up and inspect. In the store, a write first asks
 * begin() whether it may go ahead, then changes the maps, then calls committed(); transaction()
 * wraps such writes with a snapshot it can put back. Audio players report back to the
 * RecordingAudio that made them, and interstitials stay listed in their FakeAds until destroyed,
 * so a test can reach objects that its callers own.
 */
#include "support/ServiceDoubles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tangrelle::doubles {

// --- MemoryStore ---------------------------------------------------------------------------

int32_t MemoryStore::getInt(const std::string& key, int32_t defaultValue) {
    // A key that holds a string is not found here, so it gives the default.
    auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

// With writesBeforeFailure at 2, two writes pass (2 to 1 to 0) and the third sets failWrites. The
// counter then stays at 0, so clearing failWrites alone is not enough to let writes through again:
// the counter must also be changed. A negative counter never triggers.
bool MemoryStore::begin() {
    if (writesBeforeFailure == 0) failWrites = true;
    if (!failWrites) {
        if (writesBeforeFailure > 0) --writesBeforeFailure;
        return true;
    }
    ++failedWrites;
    // Remembered so that the transaction is undone even if its body ignores the false result.
    if (depth_ > 0) txFailed_ = true;
    return false;
}

void MemoryStore::committed() {
    if (depth_ == 0) ++commits;
}

bool MemoryStore::setInt(const std::string& key, int32_t value) {
    if (!begin()) return false;
    strings.erase(key);  // one value per key, as in the real store
    ints[key] = value;
    committed();
    return true;
}

std::string MemoryStore::getString(const std::string& key, const std::string& defaultValue) {
    auto it = strings.find(key);
    return it == strings.end() ? defaultValue : it->second;
}

bool MemoryStore::setString(const std::string& key, const std::string& value) {
    if (!begin()) return false;
    ints.erase(key);
    strings[key] = value;
    committed();
    return true;
}

// Deleting an absent key still succeeds, counts as a commit and uses up one of the allowed writes.
bool MemoryStore::deleteKey(const std::string& key) {
    if (!begin()) return false;
    ints.erase(key);
    strings.erase(key);
    committed();
    return true;
}

bool MemoryStore::deleteAll() {
    if (!begin()) return false;
    ints.clear();
    strings.clear();
    committed();
    return true;
}

bool MemoryStore::transaction(const std::function<void(SettingsStore& tx)>& body) {
    // A nested call joins the outer one: it takes no snapshot and adds no commit. Its result is
    // also false when an outer write failed before it began.
    if (depth_ > 0) {
        body(*this);
        return !txFailed_;
    }
    if (failWrites) {  // a full disk refuses the transaction itself
        ++failedWrites;
        return false;
    }
    // Only the two maps are restored on failure; failedWrites and writesBeforeFailure keep what
    // the body did to them.
    const auto savedInts = ints;
    const auto savedStrings = strings;
    depth_ = 1;
    txFailed_ = false;
    body(*this);
    depth_ = 0;
    // failWrites is tested as well, for a body that switches it on without a write failing
    // afterwards.
    if (txFailed_ || failWrites) {
        ints = savedInts;
        strings = savedStrings;
        txFailed_ = false;
        return false;
    }
    ++commits;
    return true;
}

bool MemoryStore::has(const std::string& key) const {
    return ints.count(key) != 0 || strings.count(key) != 0;
}

// --- CaptureLog ----------------------------------------------------------------------------

bool CaptureLog::contains(std::string_view line) const {
    return std::any_of(lines.begin(), lines.end(),
                       [line](const std::string& l) { return l == line; });
}

// --- RecordingAudio ------------------------------------------------------------------------

namespace {

// Holds a reference to its RecordingAudio, which must outlive it. Playback has no end of its own:
// isPlaying() stays true until stop().
class RecordingPlayer : public AudioPlayer {
public:
    RecordingPlayer(RecordingAudio& audio, std::string clip) : audio_(audio), clip_(std::move(clip)) {}
    void play() override {
        audio_.played.push_back(clip_);
        playing_ = true;
    }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    float volume() const override { return volume_; }

private:
    RecordingAudio& audio_;
    std::string clip_;
    bool playing_ = false;
    float volume_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioPlayer> RecordingAudio::makePlayer(const std::string& clipId, bool /*loop*/) {
    return std::make_unique<RecordingPlayer>(*this, clipId);
}

int RecordingAudio::countPlayed(const std::string& clipId) const {
    return static_cast<int>(std::count(played.begin(), played.end(), clipId));
}

// --- FakeSystem ----------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> FakeSystem::readFile(const std::string& path) {
    auto it = files.find(path);
    // A missing file gives nullopt, while a stored empty file gives an empty vector.
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool FakeSystem::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (failWrites) return false;
    files[path] = bytes;
    return true;
}

// --- FakeAds -------------------------------------------------------------------------------

FakeInterstitial::~FakeInterstitial() {
    // The weak pointer expires with the FakeAds, so owner_ is not followed once that is gone.
    if (registry_.expired() || !owner_) return;
    auto& list = owner_->interstitials;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::unique_ptr<Interstitial> FakeAds::makeInterstitial(const std::string& unitId) {
    auto made = std::make_unique<FakeInterstitial>();
    made->loaded = interstitialsLoaded;
    made->unitId = unitId;
    made->owner_ = this;
    made->registry_ = alive_;
    interstitials.push_back(made.get());
    return made;
}

void FakeAds::clearListeners() {
    ++clears;
    video.onClosed = nullptr;
    video.onRewarded = nullptr;
    video.onFailedToLoad = nullptr;
    for (FakeInterstitial* i : interstitials) i->onClosed = nullptr;
}

// --- FakeShare, FixedTime ------------------------------------------------------------------

void FakeShare::share(const std::string& text, const std::string& link,
                      const std::string& imagePath) {
    calls.push_back(Call{text, link, imagePath});
}

std::string FixedTime::format(const std::string& pattern) const {
    return formatTimePattern(pattern, year, month, day, hour, minute, second);
}

}  // namespace tangrelle::doubles
