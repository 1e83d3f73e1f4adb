/*
 * Simulates an ad network with placeholder nodes drawn on an overlay and timed by its own clock,
 * which moves on when pump() is called. A load or banner request notes a due time, and a later
 * pump() finishes it according to the mode. Closing an ad or failing to load a video queues an
 * event, and pump() runs the queue after the loads, so the game's handlers are called from there
 * and not from inside a click. The interstitials, the rewarded video and the banner share one
 * Impl, which holds the clock, the queue and the overlay.
 */
#include "platform/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tangrelle {

namespace {

// Until fitted to the window: the spare space around the 640 x 1136 layout in windows up to
// 16:9 landscape and 9:20 portrait.
constexpr Vec2 FULL_SCREEN{2100.0f, 1500.0f};
constexpr Vec2 BANNER_SIZE{640.0f, 100.0f};
// Half the banner's height of 100, so its lower edge rests on the bottom edge.
constexpr float BANNER_ABOVE_BOTTOM = 50.0f;   // its centre over the layout's bottom edge
constexpr Vec2 CLOSE_SIZE{200.0f, 80.0f};
constexpr Vec2 CLOSE_POSITION{0.0f, -360.0f};

Node* addLabel(Node& parent, const std::string& text, Vec2 position, float size) {
    Node* label = parent.addChild("label");
    label->position = position;
    label->setText(text);
    label->text->size = size;
    label->text->color = Color{0.15f, 0.15f, 0.2f, 1.0f};
    return label;
}

// A full-screen placeholder: a backdrop that swallows every touch, a card and a title.
Node* addFullScreen(Node& overlay, const std::string& name, const std::string& title) {
    Node* cover = overlay.addChild(name);
    cover->size = FULL_SCREEN;
    cover->picture = "ui/white";
    cover->color = Color{0.1f, 0.1f, 0.12f, 0.85f};
    cover->onPointer = [](Node&, const PointerEvent&) { return true; };
    Node* card = cover->addChild("card");
    card->size = {560.0f, 900.0f};
    card->picture = "ui/white";  // a stretched rounded picture would bulge at this size
    card->color = Color{0.97f, 0.97f, 0.95f, 1.0f};
    addLabel(*card, title, {0.0f, 300.0f}, 36.0f);
    return cover;
}

}  // namespace

// Shared state of the simulated network: its clock, its overlay nodes and the events that
// wait for the next pump.
struct SimulatedAds::Impl {
    class SimInterstitial;
    class SimRewardedVideo;

    // The overlay and the log are kept by reference, so both must outlive this object; its
    // destructor still detaches nodes from the overlay.
    Impl(AdsMode m, Node& o, Log& l, bool ja) : mode(m), overlay(o), log(l), japanese(ja) {}

    AdsMode mode;
    Node& overlay;
    Log& log;
    bool japanese;
    const char* say(const char* english, const char* inJapanese) const { return japanese ? inJapanese : english; }
    double clock = 0.0;
    Node* banner = nullptr;
    // Null until followViewport() is called; until then fitToWindow() changes nothing and the
    // fixed sizes and positions stay.
    const Viewport* viewport = nullptr;
    bool bannerRequested = false;
    double bannerDueAt = 0.0;
    // Not owned: each interstitial enters itself when constructed and leaves when destroyed, so a
    // pointer found here is a live object.
    std::vector<SimInterstitial*> interstitials;
    std::unique_ptr<SimRewardedVideo> video;
    std::vector<std::function<void()>> events;  // raised at the next pump
    unsigned long nextSerial = 1;
    // Interstitials belong to the caller and may outlive this struct. They hold a weak_ptr to this
    // flag and check it before they follow their pointer back here.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void raise(std::function<void()> event) { events.push_back(std::move(event)); }
    void fitToWindow() {
        if (!viewport) return;
        if (banner) banner->position = {0.0f, viewport->bottom() + BANNER_ABOVE_BOTTOM};
        for (const auto& child : overlay.children()) {
            // Full-screen covers are recognised by the names their show() methods give them; a
            // cover under another name would keep its first size.
            if (child->name != "interstitial" && child->name != "rewardedVideo") continue;
            child->size = viewport->windowSize() + Vec2{4.0f, 4.0f};
            child->position = viewport->windowCentre();
        }
    }
    // Takes the pointer by reference and nulls it, so a second call on the same pointer does
    // nothing.
    static void removeNode(Node*& node) {
        if (node) node->detach();
        node = nullptr;
    }
    // The close button: pressed and released on it.
    Node* addCloseButton(Node& parent, std::function<void()> onClose) {
        Node* button = parent.addChild("close");
        button->position = CLOSE_POSITION;
        button->size = CLOSE_SIZE;
        button->picture = "ui/round";
        button->color = Color{0.35f, 0.55f, 0.9f, 1.0f};
        Node* label = addLabel(*button, say("Close", "閉じる"), {0.0f, 0.0f}, 36.0f);
        label->text->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        button->onPointer = [onClose = std::move(onClose)](Node& self, const PointerEvent& e) {
            // A release that has slid off the button closes nothing, but the event still counts as
            // handled.
            if (e.phase == PointerPhase::Release && self.containsWorldPoint(e.layout)) onClose();
            return true;
        };
        return button;
    }
};

// An interstitial owned by the caller. load() sets a due time, pump() turns it into loaded_,
// show() uses that up and puts a cover on the overlay, and close() hides the cover and queues the
// event that removes it.
class SimulatedAds::Impl::SimInterstitial : public Interstitial {
public:
    SimInterstitial(Impl& impl, std::string unit)
        : impl_(&impl), alive_(impl.alive), unit_(std::move(unit)), serial_(impl.nextSerial++) {
        impl.interstitials.push_back(this);
    }
    ~SimInterstitial() override {
        if (alive_.expired()) return;
        Impl::removeNode(cover_);
        auto& list = impl_->interstitials;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    void load() override {
        // In Off mode no load starts, so isLoaded() stays false and show() returns at once.
        if (alive_.expired() || destroyed_ || impl_->mode == AdsMode::Off) return;
        loading_ = true;
        dueAt_ = impl_->clock + LOAD_DELAY;
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        // cover_ stays set until the queued close event has run, so a show() between the click and
        // the next pump is refused.
        if (alive_.expired() || !isLoaded() || cover_) return;
        // One load pays for one showing; the next needs another load().
        loaded_ = false;
        impl_->log.write("Ads: showing interstitial " + unit_ + " (simulated)");
        cover_ = addFullScreen(impl_->overlay, "interstitial",
                               impl_->say("Advertisement (simulated)", "広告（シミュレーション）"));
        impl_->fitToWindow();
        impl_->addCloseButton(*cover_, [this] { close(); });
    }
    void destroy() override {
        destroyed_ = true;
        loading_ = loaded_ = false;
        if (!alive_.expired()) Impl::removeNode(cover_);
    }
    bool showing() const { return cover_ != nullptr && cover_->active; }
    void pump() {
        // The clock is a sum of frame times and may fall a hair short of the due time; the small
        // margin keeps that from costing another frame.
        if (!loading_ || impl_->clock + 1e-6 < dueAt_) return;
        loading_ = false;
        // A failed interstitial just stays unloaded: it raises no event.
        loaded_ = impl_->mode == AdsMode::Simulated;
    }

private:
    void close() {
        if (!cover_ || !cover_->active) return;
        cover_->active = false;  // gone for the eye now; the node goes at the next pump
        Impl* impl = impl_;
        // Queued because the click is still running in a handler that belongs to the cover's own
        // button. The serial is copied into the event, so it can be compared even when this object
        // is gone by then.
        impl->raise([impl, this, serial = serial_] {
            // This interstitial may have been destroyed by the game in between (and another
            // made at the same address: the serial tells them apart).
            auto& list = impl->interstitials;
            // The order of the tests matters: serial_ may be read through this pointer after the
            // list has shown that an object lives at the address.
            if (std::find(list.begin(), list.end(), this) == list.end() || serial_ != serial) return;
            Impl::removeNode(cover_);
            if (onClosed) {
                auto handler = onClosed;  // the handler may destroy this object
                handler();
            }
        });
    }

    Impl* impl_;
    std::weak_ptr<bool> alive_;
    std::string unit_;
    unsigned long serial_;
    bool loading_ = false, loaded_ = false, destroyed_ = false;
    double dueAt_ = 0.0;
    Node* cover_ = nullptr;
};

// The one rewarded video, owned by Impl. It is destroyed with the network, and events still queued
// then are dropped unrun, so it can hold a plain reference and its events can capture this without
// the checks an interstitial needs.
class SimulatedAds::Impl::SimRewardedVideo : public RewardedVideo {
public:
    explicit SimRewardedVideo(Impl& impl) : impl_(impl) {}
    ~SimRewardedVideo() override { Impl::removeNode(cover_); }
    void load(const std::string& unitId) override {
        if (impl_.mode == AdsMode::Off) return;
        unit_ = unitId;
        loading_ = true;
        // Loading again restarts the delay; a video that is already loaded stays loaded meanwhile.
        dueAt_ = impl_.clock + LOAD_DELAY;
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        if (!loaded_ || cover_) return;
        loaded_ = false;
        earned_ = false;
        shownAt_ = impl_.clock;
        impl_.log.write("Ads: showing rewarded video " + unit_ + " (simulated)");
        cover_ = addFullScreen(impl_.overlay, "rewardedVideo",
                               impl_.say("Rewarded video (simulated)", "動画広告（シミュレーション）"));
        impl_.fitToWindow();
        // Relies on addFullScreen() naming its panel "card".
        countdown_ = addLabel(*cover_->find("card"), "", {0.0f, 0.0f}, 44.0f);
        countdown_->name = "countdown";
        updateCountdown();
    }
    bool showing() const { return cover_ != nullptr && cover_->active; }
    void pump() {
        if (loading_ && impl_.clock + 1e-6 >= dueAt_) {
            loading_ = false;
            if (impl_.mode == AdsMode::Simulated) {
                loaded_ = true;
            } else {
                // Any mode other than Simulated that gets this far counts as a failed load.
                // SimulatedAds::pump() runs the queue after this method, so the handler is called
                // in the same pump.
                impl_.raise([this] {
                    if (onFailedToLoad) {
                        auto handler = onFailedToLoad;
                        handler();
                    }
                });
            }
        }
        if (showing()) updateCountdown();
    }

private:
    // Rewrites the remaining time on each pump while the cover is shown, then grants the reward
    // once. The close button is added at that point, so the video cannot be closed before the
    // reward is earned.
    void updateCountdown() {
        const double left = REWARD_COUNTDOWN - (impl_.clock - shownAt_);
        if (left > 1e-6) {
            // Rounded up, so 2.3 seconds left reads 3; the margin makes 2.0000005 read 2 and not
            // 3.
            const int seconds = static_cast<int>(std::ceil(left - 1e-6));
            countdown_->text->value = impl_.japanese ? "あと" + std::to_string(seconds) + "秒で報酬"
                                                     : "Reward in " + std::to_string(seconds) + " s";
            return;
        }
        // Later pumps stop here; without this each of them would add another close button.
        if (earned_) return;
        earned_ = true;
        countdown_->text->value = impl_.say("Reward earned", "報酬を獲得しました");
        impl_.addCloseButton(*cover_, [this] { close(); });
    }
    void close() {
        if (!showing()) return;
        cover_->active = false;
        impl_.raise([this] {
            Impl::removeNode(cover_);
            // Read the handlers only now: a screen switch may have cleared them since.
            if (earned_ && onRewarded) {
                // The reward is reported before the closing. The copy keeps the function alive if
                // the handler clears or replaces onRewarded while it runs.
                auto handler = onRewarded;
                handler();
            }
            if (onClosed) {
                auto handler = onClosed;
                handler();
            }
        });
    }

    Impl& impl_;
    std::string unit_;
    bool loading_ = false, loaded_ = false, earned_ = false;
    double dueAt_ = 0.0, shownAt_ = 0.0;
    Node* cover_ = nullptr;
    // Belongs to the cover and is used just while showing() is true, since it dangles once the
    // cover is gone.
    Node* countdown_ = nullptr;
};

SimulatedAds::SimulatedAds(AdsMode mode, Node& overlay, Log& log, bool japanese)
    : impl_(std::make_unique<Impl>(mode, overlay, log, japanese)) {
    impl_->video = std::make_unique<Impl::SimRewardedVideo>(*impl_);
}

SimulatedAds::~SimulatedAds() {
    // Must come first: from here on an interstitial's destructor leaves the overlay and the list
    // alone.
    impl_->alive.reset();  // interstitials that outlive us stop touching the overlay
    impl_->video.reset();
    Impl::removeNode(impl_->banner);
}

void SimulatedAds::initialize(const std::string& appId) {
    if (impl_->mode == AdsMode::Off) return;
    impl_->log.write("Ads: initialized " + appId + " (simulated)");
}

void SimulatedAds::showBanner(const std::string& unitId) {
    // The first request counts; later ones are ignored, even for another unit.
    if (impl_->mode == AdsMode::Off || impl_->bannerRequested) return;
    impl_->bannerRequested = true;
    impl_->bannerDueAt = impl_->clock + LOAD_DELAY;
    impl_->log.write("Ads: banner requested " + unitId + " (simulated)");
}

std::unique_ptr<Interstitial> SimulatedAds::makeInterstitial(const std::string& unitId) {
    return std::make_unique<Impl::SimInterstitial>(*impl_, unitId);
}

RewardedVideo& SimulatedAds::rewardedVideo() { return *impl_->video; }

void SimulatedAds::followViewport(const Viewport& viewport) {
    // Keeps the address, so the viewport must live as long as this object is pumped or shows ads.
    impl_->viewport = &viewport;
    impl_->fitToWindow();
}

void SimulatedAds::pump(float dt) {
    Impl& impl = *impl_;
    // The clock moves before the loads are checked, so one that falls due in this frame finishes
    // in it. A negative dt counts as 0.
    impl.clock += std::max(0.0f, dt);
    if (impl.bannerRequested && !impl.banner && impl.mode == AdsMode::Simulated &&
        impl.clock + 1e-6 >= impl.bannerDueAt) {
        Node* banner = impl.overlay.addChild("banner");
        banner->position = {0.0f, -Viewport::LAYOUT_HEIGHT / 2.0f + BANNER_ABOVE_BOTTOM};
        banner->size = BANNER_SIZE;
        banner->picture = "ui/white";
        banner->color = Color{0.85f, 0.88f, 0.92f, 1.0f};
        banner->onPointer = [](Node&, const PointerEvent&) { return true; };
        addLabel(*banner, impl.say("Ad banner (simulated)", "広告バナー（シミュレーション）"), {0.0f, 0.0f}, 30.0f);
        impl.banner = banner;
        impl.log.write("Ads: showing banner (simulated)");
    }
    // Copy: a load finishing may be followed by the game making new interstitials.
    const std::vector<Impl::SimInterstitial*> interstitials = impl.interstitials;
    for (Impl::SimInterstitial* i : interstitials) i->pump();
    impl.video->pump();
    // Handlers may load or show again, which raises more events: those wait for next time.
    std::vector<std::function<void()>> due;
    due.swap(impl.events);
    for (auto& event : due) event();
    // Runs on every pump, so the ads follow a resized window and a banner added above gets its
    // place in the same frame.
    impl.fitToWindow();
}

// Close events already queued still run and remove their covers, but they find no handler to call.
void SimulatedAds::clearListeners() {
    RewardedVideo& video = *impl_->video;
    video.onClosed = nullptr;
    video.onRewarded = nullptr;
    video.onFailedToLoad = nullptr;
    for (Impl::SimInterstitial* i : impl_->interstitials) i->onClosed = nullptr;
}

// Turns false at the click on the close button, one pump before the cover's node is removed,
// because showing() also looks at the cover's active flag.
bool SimulatedAds::overlayShown() const {
    if (impl_->video->showing()) return true;
    return std::any_of(impl_->interstitials.begin(), impl_->interstitials.end(),
                       [](const Impl::SimInterstitial* i) { return i->showing(); });
}

}  // namespace tangrelle
