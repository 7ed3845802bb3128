// One authored interstitial rule: which in-game state to count, how often, and on which networks.
#pragma once

#include <vector>

#include "core/GameEnums.h"

namespace Drovane {

// An interstitial is due on every ingameStateAmountWhenShowingAd-th entry into
// ingameStateWhenShowingAd since the app started.
struct InterstitialAdConfiguration {
    // The state whose entries are counted.
    IngameState ingameStateWhenShowingAd = IngameState::Ingame_CompleteLevel;
    // How many entries make an interstitial due; 0 or less never does.
    int ingameStateAmountWhenShowingAd = 3;
    // Seconds of delay that belong to this rule's interstitial.
    float delayTimeWhenShowingAd = 2.0f;
    // Networks asked for this rule's interstitial, in order.
    std::vector<InterstitialAdType> listInterstitialAdType;

    // The counted state.
    IngameState IngameStateWhenShowingAd() const { return ingameStateWhenShowingAd; }
    // Entries per interstitial.
    int IngameStateAmountWhenShowingAd() const { return ingameStateAmountWhenShowingAd; }
    // Seconds of delay before this rule's interstitial.
    float DelayTimeWhenShowingAd() const { return delayTimeWhenShowingAd; }
    // Networks asked for this rule's interstitial, in order.
    const std::vector<InterstitialAdType>& ListInterstitialAdType() const { return listInterstitialAdType; }
};

}  // namespace Drovane
