/*
 * Supplies in-memory test doubles for the game's services and drives a whole game through them
 * frame by frame. Game writes go through gameStore down to MemoryStore, which can fail on demand
 * and undoes a failed transaction. The other doubles record calls or return state the test has
 * set, so a test acts and then reads their public fields. TestGame wires them to one Director:
 * call start() first, then send input, which runs its own frames.
 */
#include "platform/testing/TestServices.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tangrelle::testing {

// --- MemoryStore ---------------------------------------------------------------------------

int32_t MemoryStore::getInt(const std::string& key, int32_t defaultValue) {
    auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

// Every write asks here before it touches the maps. With writesBeforeFailure at 2, two writes pass
// (2 to 1 to 0) and the third sets failWrites and fails. The count then stays at 0, so clearing
// failWrites alone does not bring writes back; -1 turns the countdown off.
bool MemoryStore::begin() {
    if (writesBeforeFailure == 0) failWrites = true;
    if (!failWrites) {
        if (writesBeforeFailure > 0) --writesBeforeFailure;
        return true;
    }
    ++failedWrites;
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
    // A nested call joins the outer transaction: it takes no snapshot, and it reports false if any
    // write since the outer one began has failed.
    if (depth_ > 0) {
        body(*this);
        return !txFailed_;
    }
    if (failWrites) {  // a full disk refuses the transaction itself
        ++failedWrites;
        return false;
    }
    // Writes in the body go straight to the live maps, so it reads its own changes; these copies
    // are what a rollback restores. Counters such as failedWrites are not rolled back.
    const auto savedInts = ints;
    const auto savedStrings = strings;
    depth_ = 1;
    txFailed_ = false;
    body(*this);
    depth_ = 0;
    // txFailed_ remembers a refused write even if the body ignored its result; failWrites also
    // catches a body that set the flag without writing afterwards.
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

// No clip ends by itself: isPlaying() stays true from play() until stop(), for effects as well as
// loops. Each play() adds an entry, even when the clip is already playing.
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
    // Callers own the interstitials, so one may outlive its FakeAds. The weak pointer expires with
    // the FakeAds, and testing it first keeps owner_ from being followed once it dangles.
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
    // The list holds a plain pointer while the caller gets ownership; the destructor takes the
    // entry out again.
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

// --- TestGame ------------------------------------------------------------------------------

TestGame::TestGame(uint64_t seed)
    : random(seed),
      gameStore(store, log,
                [this] { director.showNotice(PendingWritesStore::troubleText(system.japanese)); }),
      services{gameStore, random, log, audio, system, ads, share, keyboard, time, capture, director} {
    director.setServices(services);
    director.setViewport(Viewport{640.0f, 1136.0f});
}

// Members are destroyed in reverse order of declaration, so services and gameStore go before
// director. Stopping in the body comes ahead of all of that.
TestGame::~TestGame() {
    // The screen may still reach the services while it goes; they are alive here.
    director.stop();
}

void TestGame::start(const std::string& sceneName) { director.start(sceneName); }

void TestGame::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        director.tick(1.0f / 60.0f);
        // A key counts as newly down for one frame only, so a multi-frame tick shows it in the
        // first frame alone.
        keyboard.down.clear();
    }
}

void TestGame::runFor(float seconds) {
    // Part of a frame rounds up: 0.51 s is 30.6 frames and runs 31. The small slack stops a
    // product just above a whole number from adding a frame, so 0.5 s runs 30.
    const int frames = static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
    tick(std::max(frames, 0));
}

Screen& TestGame::screen() {
    Screen* s = director.screen();
    if (!s) throw std::logic_error("TestGame: no screen (start() not called?)");
    return *s;
}

void TestGame::press(Vec2 layout) {
    director.queuePointer(PointerPhase::Press, toPixel(layout));
    tick();
}

void TestGame::drag(Vec2 layout) {
    director.queuePointer(PointerPhase::Drag, toPixel(layout));
    tick();
}

void TestGame::release(Vec2 layout) {
    director.queuePointer(PointerPhase::Release, toPixel(layout));
    tick();
}

void TestGame::tap(Vec2 layout) {
    press(layout);
    release(layout);
}

void TestGame::tapNode(const Node& node) { tap(node.worldPosition()); }

void TestGame::dragTo(Vec2 from, Vec2 to, int steps) {
    press(from);
    // At least one move is made, so the pointer reaches `to` before the release. From x = 0 to 60
    // in 6 steps the drags land on 10, 20, up to 60; with press and release that takes 8 frames.
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        drag(from + (to - from) * t);
    }
    release(to);
}

void TestGame::pressKey(Key key, bool ctrl) {
    keyboard.down.insert(key);
    // Set before the tick so the frame sees key and modifier together. tick() clears the key but
    // not ctrl, hence the reset below.
    keyboard.ctrl = ctrl;
    tick();
    keyboard.ctrl = false;
}

Vec2 TestGame::toPixel(Vec2 layout) const { return director.viewport().toPixel(layout); }

}  // namespace tangrelle::testing
