// An ad network for tests: readiness is set by the test, and a shown video reports from a thread.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "services/AdManager.h"
#include "services/AdProvider.h"

namespace kxtest {

// Logs every call ("Banner 0.5", "RequestInterstitial", "Interstitial 2", "RequestRewarded",
// "Rewarded 0.25"). A rewarded video closes `delay` seconds after the show, reported to `listener`
// from another thread, as a real SDK would.
class TestAdProvider : public platform::Behaviour<TestAdProvider, Drovane::AdProvider> {
public:
    bool rewardedReady = true;
    bool interstitialReady = true;
    bool finishesVideo = true;
    platform::Ref<Drovane::AdManager> listener;
    std::vector<std::string> calls;

    void LoadAndShowBanner(float delay) override { calls.push_back("Banner " + Seconds(delay)); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void RequestInterstitialAd() override { calls.push_back("RequestInterstitial"); }
    bool IsInterstitialAdReady() const override { return interstitialReady; }
    void ShowInterstitialAd(float delay) override { calls.push_back("Interstitial " + Seconds(delay)); }
    void RequestRewardedAd() override { calls.push_back("RequestRewarded"); }
    bool IsRewardedAdReady() const override { return rewardedReady; }
    void ShowRewardedAd(float delay) override {
        calls.push_back("Rewarded " + Seconds(delay));
        StartRoutine(CRCloseVideoLater(delay));
    }

private:
    static std::string Seconds(float s) {
        std::string text = std::to_string(s);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
    platform::Routine CRCloseVideoLater(float delay) {
        co_await platform::WaitSeconds(delay);
        Drovane::AdManager* target = listener.Get();
        const bool finished = finishesVideo;
        std::thread sdk([target, finished] {
            if (target) target->OnRewardedVideoClosed(finished);
        });
        sdk.join();
    }
};

}  // namespace kxtest
