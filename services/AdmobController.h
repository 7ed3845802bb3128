// The stand-in for the mobile ad network: never has an ad ready and shows nothing.
#pragma once

#include "platform/scene/Routine.h"
#include "services/AdProvider.h"

namespace Drovane {

// No advertising SDK is linked: every readiness answer is false, the preparation steps do
// nothing, and a show only waits out its delay.
class AdmobController : public platform::Behaviour<AdmobController, AdProvider> {
public:
    // Starts CRLoadAndShowBanner(delay).
    void LoadAndShowBanner(float delay) override;
    // Nothing to hide.
    void HideBanner() override {}
    // Nothing to prepare.
    void RequestInterstitialAd() override {}
    // Always false.
    bool IsInterstitialAdReady() const override { return false; }
    // Starts CRShowInterstitialAd(delay).
    void ShowInterstitialAd(float delay) override;
    // Nothing to prepare.
    void RequestRewardedAd() override {}
    // Always false.
    bool IsRewardedAdReady() const override { return false; }
    // Starts CRShowRewardedAd(delay).
    void ShowRewardedAd(float delay) override;

private:
    platform::Routine CRLoadAndShowBanner(float delay);
    platform::Routine CRShowInterstitialAd(float delay);
    platform::Routine CRShowRewardedAd(float delay);
};

}  // namespace Drovane
