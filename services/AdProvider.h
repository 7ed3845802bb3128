// What the advertising policy needs from one ad network: readiness per ad kind and delayed shows.
#pragma once

#include "platform/scene/Component.h"

namespace Drovane {

// An ad network behind the policy. Shows take a delay in seconds and run as routines on the
// provider's own object. A provider reports a closed rewarded video with
// AdManager::OnRewardedVideoClosed, from any thread.
class AdProvider : public platform::Component {
public:
    // Loads the banner and shows it after `delay` seconds.
    virtual void LoadAndShowBanner(float delay) = 0;
    // Takes the banner away.
    virtual void HideBanner() = 0;
    // Prepares an interstitial.
    virtual void RequestInterstitialAd() = 0;
    // True when an interstitial can be shown now.
    virtual bool IsInterstitialAdReady() const = 0;
    // Shows an interstitial after `delay` seconds.
    virtual void ShowInterstitialAd(float delay) = 0;
    // Prepares a rewarded video.
    virtual void RequestRewardedAd() = 0;
    // True when a rewarded video can be shown now.
    virtual bool IsRewardedAdReady() const = 0;
    // Shows a rewarded video after `delay` seconds.
    virtual void ShowRewardedAd(float delay) = 0;
};

}  // namespace Drovane
