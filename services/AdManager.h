// The advertising policy: banner at start, interstitials counted by game events, rewarded videos.
#pragma once

#include <atomic>
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "services/AdProvider.h"
#include "services/InterstitialAdConfiguration.h"

namespace Drovane {

// Lives on the services object and hears IngameStateChanged of every play scene while enabled.
// A provider reports a closed rewarded video through two atomic flags only; the payout, revive or
// game over happens in the next per-frame step, on the frame loop.
class AdManager : public platform::Behaviour<AdManager> {
public:
    // Network of the banner; only ADMOB shows one.
    BannerAdType bannerAdType = BannerAdType::NONE;
    // Seconds before the banner is loaded and shown.
    float delayTimeWhenShowingBannerAd = 0.5f;
    // The interstitial rules.
    std::vector<InterstitialAdConfiguration> listInterstitialAdConfiguration;
    // Seconds before a rewarded video is shown.
    float delayTimeWhenShowingRewardedAd = 0.25f;
    // Delay handed to the coin counter that pays a reward.
    float delayTimeWhenRewardingCoins = 0.5f;
    // Networks asked for rewarded videos, in order.
    std::vector<RewardedAdType> listRewardedAdType;
    // The ADMOB provider (the placeholder AdmobController in the shipped game).
    platform::Ref<AdProvider> admobController;

    AdManager() = default;
    // Copies the authored fields; the run-time state of a copy starts afresh.
    AdManager(const AdManager& other);

    // True when a provider of listRewardedAdType has a rewarded video ready.
    bool IsRewardedVideoAdReady() const;
    // Shows a rewarded video on the readyAdType network after delayTimeWhenShowingRewardedAd.
    void ShowRewardedVideoAd();
    // Called by the provider, from any thread, when a rewarded video closes; handled next frame.
    void OnRewardedVideoClosed(bool isFinishedVideo);

    // One countdown per interstitial rule, same index (filled on the first frame).
    const std::vector<int>& ListIngameStateNumber() const { return listIngameStateNumber_; }
    // The network whose rewarded video is shown.
    RewardedAdType ReadyAdType() const { return readyAdType_; }

    // Subscribes to IngameStateChanged.
    void OnEnabled() override;
    // Fills the countdowns, shows the banner and lets each ADMOB entry prepare its ad.
    void OnStarted() override;
    // Handles a rewarded-video outcome reported since the last frame.
    void OnUpdate() override;
    // Unsubscribes from IngameStateChanged.
    void OnDisabled() override;

private:
    void OnIngameStateChanged(IngameState state);
    void HandleRewardedVideoClosed(bool isRewarded);
    AdProvider* Provider() const { return admobController.Get(); }

    std::vector<int> listIngameStateNumber_;
    RewardedAdType readyAdType_ = RewardedAdType::ADMOB;
    std::atomic<bool> isCalledback_{false};
    std::atomic<bool> isRewarded_{false};
    platform::EventToken stateChangedToken_;
};

}  // namespace Drovane
