// The placeholder ad network: shows only wait out their delay.
#include "services/AdmobController.h"

namespace Drovane {

// Meets each delayed show with a routine that waits the given seconds and then ends, so the
// calling policy returns without waiting for the delay.
void AdmobController::LoadAndShowBanner(float delay) { StartRoutine(CRLoadAndShowBanner(delay)); }

void AdmobController::ShowInterstitialAd(float delay) { StartRoutine(CRShowInterstitialAd(delay)); }

void AdmobController::ShowRewardedAd(float delay) { StartRoutine(CRShowRewardedAd(delay)); }

// The delay is taken by value, so the routine holds its own copy.
platform::Routine AdmobController::CRLoadAndShowBanner(float delay) { co_await platform::WaitSeconds(delay); }

platform::Routine AdmobController::CRShowInterstitialAd(float delay) { co_await platform::WaitSeconds(delay); }

platform::Routine AdmobController::CRShowRewardedAd(float delay) { co_await platform::WaitSeconds(delay); }

}  // namespace Drovane
