// The advertising policy: countdowns per interstitial rule and the rewarded-video outcomes.
#include "services/AdManager.h"

#include <algorithm>
#include <cstdint>

#include "core/GameScreens.h"
#include "core/IngameManager.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

namespace Drovane {

// Decides when ads are asked for and what a rewarded video pays, leaving the showing to an
// AdProvider. Game state changes drive the interstitial countdowns, which OnStarted fills. A
// closed video travels through two atomic flags from the provider's thread to OnUpdate, which pays
// out, revives or ends the game according to the active view and game state. Copying is written by
// hand because atomics cannot be copied; countdowns, flags and the event token are left out, so a
// copy subscribes and counts for itself.
AdManager::AdManager(const AdManager& other)
    : platform::Behaviour<AdManager>(other),
      bannerAdType(other.bannerAdType),
      delayTimeWhenShowingBannerAd(other.delayTimeWhenShowingBannerAd),
      listInterstitialAdConfiguration(other.listInterstitialAdConfiguration),
      delayTimeWhenShowingRewardedAd(other.delayTimeWhenShowingRewardedAd),
      delayTimeWhenRewardingCoins(other.delayTimeWhenRewardingCoins),
      listRewardedAdType(other.listRewardedAdType),
      admobController(other.admobController) {}

bool AdManager::IsRewardedVideoAdReady() const {
    for (RewardedAdType type : listRewardedAdType) {
        if (type != RewardedAdType::ADMOB) continue;  // no provider for other networks
        if (const AdProvider* provider = Provider(); provider && provider->IsRewardedAdReady()) return true;
    }
    return false;
}

void AdManager::ShowRewardedVideoAd() {
    if (readyAdType_ != RewardedAdType::ADMOB) return;
    if (AdProvider* provider = Provider()) provider->ShowRewardedAd(delayTimeWhenShowingRewardedAd);
}

void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
    // May run on the provider's thread: only the flags are touched; the frame loop does the rest.
    isRewarded_.store(isFinishedVideo, std::memory_order_relaxed);
    // Stored last, with release: once OnUpdate's acquire sees this flag, it also sees the outcome
    // written above. Two closes before one update merge into a single handling.
    isCalledback_.store(true, std::memory_order_release);
}

void AdManager::OnEnabled() {
    // The handler captures this, so the token must be kept for OnDisabled to remove it.
    stateChangedToken_ = IngameManager::IngameStateChanged(Owner().GetEngine()).Subscribe([this](IngameState state) {
        OnIngameStateChanged(state);
    });
}

void AdManager::OnDisabled() { IngameManager::IngameStateChanged(Owner().GetEngine()).Unsubscribe(stateChangedToken_); }

void AdManager::OnStarted() {
    // Pushed in rule order, because OnIngameStateChanged pairs countdown i with rule i.
    for (const InterstitialAdConfiguration& rule : listInterstitialAdConfiguration)
        listIngameStateNumber_.push_back(rule.IngameStateAmountWhenShowingAd());

    AdProvider* provider = Provider();
    if (bannerAdType == BannerAdType::ADMOB && provider) provider->LoadAndShowBanner(delayTimeWhenShowingBannerAd);
    for (const InterstitialAdConfiguration& rule : listInterstitialAdConfiguration)
        for (InterstitialAdType type : rule.ListInterstitialAdType())
            if (type == InterstitialAdType::ADMOB && provider) provider->RequestInterstitialAd();
    for (RewardedAdType type : listRewardedAdType)
        if (type == RewardedAdType::ADMOB && provider) provider->RequestRewardedAd();
}

void AdManager::OnIngameStateChanged(IngameState state) {
    // Before OnStarted the countdown list is empty, so n is 0 and earlier state changes are not
    // counted.
    const size_t n = std::min(listIngameStateNumber_.size(), listInterstitialAdConfiguration.size());
    for (size_t i = 0; i < n; ++i) {
        const InterstitialAdConfiguration& rule = listInterstitialAdConfiguration[i];
        if (state != rule.IngameStateWhenShowingAd()) continue;
        // An amount of 0 or less passes 0 on the first entry and never comes back to it.
        listIngameStateNumber_[i] = static_cast<int>(static_cast<uint32_t>(listIngameStateNumber_[i]) - 1u);
        // With an amount of 3 the countdown goes 2, 1, 0, and the third entry into the state is
        // the one that is due.
        if (listIngameStateNumber_[i] != 0) continue;
        // Rearmed before readiness is checked, so a due turn with no ad ready is spent and the
        // full count starts again.
        listIngameStateNumber_[i] = rule.IngameStateAmountWhenShowingAd();
        for (InterstitialAdType type : rule.ListInterstitialAdType()) {
            if (type != InterstitialAdType::ADMOB) continue;
            AdProvider* provider = Provider();
            if (provider && provider->IsInterstitialAdReady()) {
                // One interstitial per due rule: the first network that has one shows it.
                provider->ShowInterstitialAd(rule.DelayTimeWhenShowingAd());
                break;
            }
        }
    }
}

void AdManager::OnUpdate() {
    // Exchange reads and clears the flag in one step, so a close reported during handling stays
    // set for the next update.
    if (!isCalledback_.exchange(false, std::memory_order_acquire)) return;
    HandleRewardedVideoClosed(isRewarded_.load(std::memory_order_relaxed));
}

void AdManager::HandleRewardedVideoClosed(bool isRewarded) {
    const GameScreens* views = GameScreens::Find(Owner().GetEngine());
    const bool hasView = views != nullptr;
    // The fallback view is never acted on, since each test of activeView also requires hasView.
    const ViewType activeView = hasView ? views->ActiveViewType() : ViewType::HOME_VIEW;
    IngameManager* ingame = IngameManager::Instance();
    CoinManager* coins = ServicesManager::Instance() ? ServicesManager::Instance()->GetCoinManager() : nullptr;

    if (isRewarded) {
        // The daily reward is tested first, so it pays into the total even if a play scene exists.
        if (hasView && activeView == ViewType::DAILY_REWARD_VIEW) {
            if (coins) coins->IncreaseTotalCoins(coins->GetRewardedCoins(), delayTimeWhenRewardingCoins);
        } else if (ingame) {
            // The same finished video either continues the run or pays the collected coins once
            // more: with 40 collected, 40 are added.
            if (ingame->GetIngameState() == IngameState::Ingame_Revive)
                ingame->SetContinueGame();
            else if (coins)
                coins->IncreaseCollectedCoins(coins->CollectedCoins(), delayTimeWhenRewardingCoins);
        }
        // Outside the play scene any other payout has nothing to pay into, and is dropped.
        return;
    }
    // An unfinished video ends the game only while the revive offer is still open on screen and in
    // the game state; elsewhere it changes nothing.
    if (hasView && activeView == ViewType::REVIVE_VIEW && ingame &&
        ingame->GetIngameState() == IngameState::Ingame_Revive)
        ingame->GameOver();
}

}  // namespace Drovane
