#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Viewport.h"

namespace tangrelle {

enum class AdsMode { Simulated, Off, Fail };

// Ad network stand-in drawn with plain nodes on the director's overlay: a labelled
// placeholder banner strip at the bottom, full-screen interstitial and rewarded-video
// placeholders with a close button; the rewarded video grants its reward after a
// countdown. Loads complete after a short delay; in Fail mode every load fails (its
// failure event fires); in Off mode nothing loads and nothing is shown. Events reach the
// game from pump() only. Its labels are in Japanese when `japanese`, else in English.
// Destroy it before the overlay node it draws on.
class SimulatedAds : public Ads {
public:
    SimulatedAds(AdsMode mode, Node& overlay, Log& log, bool japanese);
    ~SimulatedAds() override;

    void initialize(const std::string& appId) override;
    void showBanner(const std::string& unitId) override;
    std::unique_ptr<Interstitial> makeInterstitial(const std::string& unitId) override;
    RewardedVideo& rewardedVideo() override;
    void pump(float dt) override;
    void clearListeners() override;
    // The window the overlay is shown in: the banner keeps to its bottom edge and the
    // full-screen placeholders cover all of it (without one: the 640 x 1136 box).
    void followViewport(const Viewport& viewport);

    static constexpr float LOAD_DELAY = 1.0f;        // seconds until a load completes
    static constexpr float REWARD_COUNTDOWN = 5.0f;  // seconds of "video" before the reward
    bool overlayShown() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tangrelle
