// The advertising policy: first-frame requests, interstitial countdowns and rewarded outcomes.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/IngameManager.h"
#include "services/AdmobController.h"
#include "tests/services/ServicesRig.h"
#include "tests/services/TestAdProvider.h"
#include "views/ViewFactory.h"
#include "views/ViewManager.h"

namespace {

using Drovane::AdManager;
using Drovane::IngameManager;
using Drovane::IngameState;
using Drovane::InterstitialAdConfiguration;
using Drovane::InterstitialAdType;
using Drovane::RewardedAdType;
using platform::AudioEvent;
using Strings = std::vector<std::string>;

// Runs AdManager against a recording ad provider and checks which calls it makes and when. A test
// sets up the manager through AdRig::BuildWith, and the first tick then builds the interstitial
// countdowns and sends the ad requests. After that, state changes raised on IngameManager move the
// countdowns, while closed videos are reported from another thread and take effect on a later
// tick, as coins or a new play state. Tests clear the provider's call log between steps, so an
// expectation sees just what its own step caused.
InterstitialAdConfiguration Rule(IngameState state, int amount, float delay,
                                 std::vector<InterstitialAdType> types = {InterstitialAdType::ADMOB}) {
    InterstitialAdConfiguration rule;
    rule.ingameStateWhenShowingAd = state;
    rule.ingameStateAmountWhenShowingAd = amount;
    rule.delayTimeWhenShowingAd = delay;
    rule.listInterstitialAdType = std::move(types);
    return rule;
}

// A services object whose ADMOB provider is the test network, told to report to the policy.
class AdRig : public kxtest::ServicesRig {
public:
    // The provider is wired in first and tweak runs last, so a test can replace the default
    // rewarded list or empty it. The listener link is what carries the provider's own video
    // outcomes back to the manager.
    template <class Tweak>
    void BuildWith(Tweak&& tweak) {
        Build([&](Drovane::ServicesManager& m) {
            AdManager& ads = *m.GetAdManager();
            provider = m.Owner().AddComponent<kxtest::TestAdProvider>();
            provider->listener = &ads;
            ads.admobController = provider;
            ads.listRewardedAdType = {RewardedAdType::ADMOB};
            tweak(ads);
        });
    }
    void BuildWith() {
        BuildWith([](AdManager&) {});
    }
    // A bare play scene controller, already in Ingame_Playing.
    IngameManager* StartLevel() {
        IngameManager* ingame = engine.CreateObject("Ingame")->AddComponent<IngameManager>();
        Tick(12);  // first frame, then 0.15 s to PlayingGame
        return ingame;
    }
    // Reports a closed video from another thread, as an SDK callback would.
    void CloseVideoFromThread(bool finished) {
        AdManager* ads = &Ads();
        // The thread is joined before returning, so the report has been delivered when the test
        // goes on and two reports in a row keep their order. What remains open is when the manager
        // handles it.
        std::thread sdk([ads, finished] { ads->OnRewardedVideoClosed(finished); });
        sdk.join();
    }
    // Null until BuildWith has run; the component belongs to the services object, not to the rig.
    kxtest::TestAdProvider* provider = nullptr;
};

TEST(AdManagerTest, FirstFrameBuildsCountdownsShowsTheBannerAndAsksEachAdmobEntryOnce) {
    AdRig rig;
    rig.BuildWith([](AdManager& ads) {
        ads.bannerAdType = Drovane::BannerAdType::ADMOB;
        // Repeated entries are not merged. The first rule holds one ADMOB entry and the second
        // two, which makes three interstitial requests, and the rewarded list adds two more; the
        // UNITY entries ask for nothing.
        ads.listInterstitialAdConfiguration = {
            Rule(IngameState::Ingame_CompleteLevel, 3, 2.0f, {InterstitialAdType::UNITY, InterstitialAdType::ADMOB}),
            Rule(IngameState::Ingame_GameOver, 5, 1.0f, {InterstitialAdType::ADMOB, InterstitialAdType::ADMOB})};
        ads.listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::UNITY, RewardedAdType::ADMOB};
    });
    EXPECT_TRUE(rig.Ads().ListIngameStateNumber().empty());
    rig.Tick();
    // Each countdown starts at its rule's amount and keeps the rule's position in the list.
    EXPECT_EQ(rig.Ads().ListIngameStateNumber(), (std::vector<int>{3, 5}));
    EXPECT_EQ(rig.provider->calls, (Strings{"Banner 0.5", "RequestInterstitial", "RequestInterstitial",
                                            "RequestInterstitial", "RequestRewarded", "RequestRewarded"}));
}

TEST(AdManagerTest, NoBannerUnlessItsTypeIsAdmob) {
    for (auto type : {Drovane::BannerAdType::NONE, Drovane::BannerAdType::UNITY}) {
        AdRig rig;
        rig.BuildWith([&](AdManager& ads) { ads.bannerAdType = type; });
        rig.Tick();
        // The rewarded request from the default list is still expected, so the exact match shows
        // that the first frame ran and left out just the banner.
        EXPECT_EQ(rig.provider->calls, (Strings{"RequestRewarded"}));
    }
}

// Rules on the same state count side by side; other states are not counted; an amount of 0 never fires.
TEST(AdManagerTest, InterstitialsFallDueOnEveryNthEntryOfTheirState) {
    AdRig rig;
    rig.BuildWith([](AdManager& ads) {
        ads.listRewardedAdType = {};
        ads.listInterstitialAdConfiguration = {
            Rule(IngameState::Ingame_CompleteLevel, 2, 2.0f), Rule(IngameState::Ingame_CompleteLevel, 3, 3.0f),
            Rule(IngameState::Ingame_GameOver, 2, 4.0f), Rule(IngameState::Ingame_CompleteLevel, 0, 5.0f)};
    });
    rig.Tick();
    rig.provider->calls.clear();
    auto& changed = IngameManager::IngameStateChanged(rig.engine);
    Strings due;
    // The countdowns restart after they fall due, so amount 2 fires at levels 2, 4 and 6 and
    // amount 3 at levels 3 and 6. At level 6 both fire, in list order. Ingame_Playing is raised
    // before each completion to show that a state no rule names moves no countdown.
    for (int level = 1; level <= 6; ++level) {
        changed.Raise(IngameState::Ingame_Playing);
        changed.Raise(IngameState::Ingame_CompleteLevel);
        for (const std::string& c : rig.provider->calls) due.push_back(std::to_string(level) + ": " + c);
        rig.provider->calls.clear();
    }
    EXPECT_EQ(due, (Strings{"2: Interstitial 2", "3: Interstitial 3", "4: Interstitial 2", "6: Interstitial 2",
                            "6: Interstitial 3"}));
    // Six completions leave the first two countdowns freshly restarted at 2 and 3 and the failure
    // rule untouched at 2. The rule with amount 0 has gone from 0 to -1 on its first entry and on
    // down to -6, so it never lands on zero.
    EXPECT_EQ(rig.Ads().ListIngameStateNumber(), (std::vector<int>{2, 3, 2, -6}));

    // The first failure takes that rule's countdown from 2 to 1, and the second makes it due.
    changed.Raise(IngameState::Ingame_GameOver);
    EXPECT_TRUE(rig.provider->calls.empty());
    changed.Raise(IngameState::Ingame_GameOver);
    EXPECT_EQ(rig.provider->calls, (Strings{"Interstitial 4"})) << "a rule on failures counts failures only";
}

TEST(AdManagerTest, DueInterstitialIsShownOnlyByAReadyAdmobProviderAndOnlyOnce) {
    AdRig rig;
    rig.BuildWith([](AdManager& ads) {
        ads.listRewardedAdType = {};
        ads.listInterstitialAdConfiguration = {
            Rule(IngameState::Ingame_CompleteLevel, 1, 2.0f,
                 {InterstitialAdType::UNITY, InterstitialAdType::ADMOB, InterstitialAdType::ADMOB})};
    });
    rig.Tick();
    rig.provider->calls.clear();
    // With an amount of 1 each completion is due. The one that finds no ad ready is simply passed
    // over: nothing is logged, and the next completion is due in its own right.
    rig.provider->interstitialReady = false;
    IngameManager::IngameStateChanged(rig.engine).Raise(IngameState::Ingame_CompleteLevel);
    EXPECT_TRUE(rig.provider->calls.empty());
    rig.provider->interstitialReady = true;
    IngameManager::IngameStateChanged(rig.engine).Raise(IngameState::Ingame_CompleteLevel);
    // Two ADMOB entries could both show here, but the first one that does ends the search.
    EXPECT_EQ(rig.provider->calls, (Strings{"Interstitial 2"}));
}

TEST(AdManagerTest, SubscribedOnlyWhileEnabled) {
    AdRig rig;
    auto& changed = IngameManager::IngameStateChanged(rig.engine);
    // The count is taken before the services exist, so the test measures what they add, whatever
    // else may be listening.
    const size_t baseline = changed.Count();
    rig.BuildWith([](AdManager& ads) {
        ads.listInterstitialAdConfiguration = {Rule(IngameState::Ingame_CompleteLevel, 10, 2.0f)};
    });
    rig.Tick();
    EXPECT_EQ(changed.Count(), baseline + 1);
    rig.object->SetActive(false);
    EXPECT_EQ(changed.Count(), baseline);
    changed.Raise(IngameState::Ingame_CompleteLevel);
    // Changes raised while the object is inactive are lost, not saved up: the countdown is still
    // 10.
    EXPECT_EQ(rig.Ads().ListIngameStateNumber(), (std::vector<int>{10}));
    rig.object->SetActive(true);
    changed.Raise(IngameState::Ingame_CompleteLevel);
    // Becoming active again subscribes at once, without a tick, and keeps the old countdown. One
    // completion therefore gives 9.
    EXPECT_EQ(rig.Ads().ListIngameStateNumber(), (std::vector<int>{9}));
    rig.engine.Destroy(rig.object);
    EXPECT_EQ(changed.Count(), baseline) << "tearing the services down unsubscribes";
}

TEST(AdManagerTest, RewardedReadinessAsksOnlyAdmobEntriesAndShowUsesTheConfiguredDelay) {
    AdRig rig;
    rig.BuildWith([](AdManager& ads) { ads.listRewardedAdType = {RewardedAdType::UNITY}; });
    rig.Tick();
    EXPECT_FALSE(rig.Ads().IsRewardedVideoAdReady()) << "no provider for other networks";
    // The list is read at each call, so replacing it after the first frame takes effect
    // immediately.
    rig.Ads().listRewardedAdType = {RewardedAdType::UNITY, RewardedAdType::ADMOB};
    EXPECT_TRUE(rig.Ads().IsRewardedVideoAdReady());
    rig.provider->rewardedReady = false;
    EXPECT_FALSE(rig.Ads().IsRewardedVideoAdReady());

    rig.provider->calls.clear();
    // The provider still reports no ready video at this point and the show reaches it all the
    // same, so asking about readiness first is up to the caller.
    rig.Ads().ShowRewardedVideoAd();
    EXPECT_EQ(rig.provider->calls, (Strings{"Rewarded 0.25"}));
    EXPECT_EQ(rig.Ads().ReadyAdType(), RewardedAdType::ADMOB);
}

// The end-game double-coin offer: 12 collected coins become 24, after the sound and a 0.5 s delay.
TEST(AdManagerTest, FinishedVideoIsHandledOnTheNextFrameAndDoublesTheCollectedCoins) {
    AdRig rig;
    rig.BuildWith();
    IngameManager* ingame = rig.StartLevel();
    // The play state decides what a finished video pays for. With the level over it doubles the
    // collected coins, while in Ingame_Revive it continues the level.
    ingame->GameOver();
    rig.Coins().SetCollectedCoins(12);
    rig.Audio().ClearEvents();

    rig.CloseVideoFromThread(true);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 0u) << "nothing happens on the SDK's thread";
    // The report is just noted when it arrives; this tick picks it up on the engine's thread and
    // plays the sound, with the coins still at 12.
    rig.Tick();
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 1u);
    EXPECT_EQ(rig.Coins().CollectedCoins(), 12);
    rig.Tick(31);  // the 0.5 s delay ends on the 32nd frame
    EXPECT_EQ(rig.Coins().CollectedCoins(), 12);
    rig.Tick(16);
    EXPECT_EQ(rig.Coins().CollectedCoins(), 24);
    // These extra frames would expose an outcome that was left in place and handled a second time.
    rig.Tick(10);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 1u) << "an outcome is handled once";
}

TEST(AdManagerTest, TwoOutcomesBeforeAFrameHandleOnlyTheLast) {
    AdRig rig;
    rig.BuildWith();
    IngameManager* ingame = rig.StartLevel();
    ingame->GameOver();
    rig.Coins().SetCollectedCoins(5);
    // An unhandled outcome is replaced by the next, not queued. Finished then closed early leaves
    // the 5 coins alone, and the reverse order doubles them to 10.
    rig.CloseVideoFromThread(true);
    rig.CloseVideoFromThread(false);
    rig.Tick(60);
    EXPECT_EQ(rig.Coins().CollectedCoins(), 5);

    rig.CloseVideoFromThread(false);
    rig.CloseVideoFromThread(true);
    rig.Tick(60);
    EXPECT_EQ(rig.Coins().CollectedCoins(), 10);
}

TEST(AdManagerTest, OutsideThePlaySceneOnlyTheDailyRewardPaysSoOtherOutcomesAreDropped) {
    AdRig rig;
    rig.BuildWith();
    rig.Tick();
    rig.Coins().SetCollectedCoins(7);
    rig.CloseVideoFromThread(true);
    rig.Tick(60);
    EXPECT_EQ(rig.Coins().CollectedCoins(), 7);
    // No clip name is given, so this counts one-shot sounds of whatever kind: a dropped outcome is
    // silent too.
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot), 0u);
}

// Death with a video ready: the revive offer; the provider's video pays out from its thread, the
// policy continues the level on the next frame, and play resumes 0.05 s later.
TEST(AdManagerTest, PaidRevivePlaysOnAndAVideoClosedEarlyOnTheReviveViewEndsTheLevel) {
    for (bool finished : {true, false}) {
        AdRig rig;
        // A video closed early ends the level only when the revive view is the active one, so this
        // test needs real views.
        ASSERT_NE(Drovane::ViewFactory::BuildViewManager(rig.engine), nullptr);
        rig.BuildWith();
        IngameManager* ingame = rig.StartLevel();
        ASSERT_EQ(ingame->GetIngameState(), IngameState::Ingame_Playing);
        ingame->HandlePlayerDied();
        ASSERT_EQ(ingame->GetIngameState(), IngameState::Ingame_Revive);
        // The revive view does not open at once, so the test waits for it before starting the
        // video.
        rig.Tick(64);
        ASSERT_EQ(Drovane::ViewManager::Instance()->ActiveViewType(), Drovane::REVIVE_VIEW);

        rig.provider->finishesVideo = finished;
        rig.Ads().ShowRewardedVideoAd();
        // At 60 frames a second 0.25 s is 15 frames, and the 16th brings the report but not yet
        // its effect.
        rig.Tick(16);  // the video closes on the frame its 0.25 s are over…
        EXPECT_EQ(ingame->GetIngameState(), IngameState::Ingame_Revive);
        EXPECT_FALSE(ingame->IsRevived());
        rig.Tick();  // …and the policy handles it on the next
        if (finished) {
            // The level is marked as revived first and the state changes later: 0.05 s is 3 frames
            // at 60 a second, so 4 ticks cover it. A video closed early has no such wait and
            // reaches Ingame_GameOver on the handling frame.
            EXPECT_TRUE(ingame->IsRevived());
            EXPECT_EQ(ingame->GetIngameState(), IngameState::Ingame_Revive);
            rig.Tick(4);
            EXPECT_EQ(ingame->GetIngameState(), IngameState::Ingame_Playing);
        } else {
            EXPECT_FALSE(ingame->IsRevived());
            EXPECT_EQ(ingame->GetIngameState(), IngameState::Ingame_GameOver);
        }
    }
}

TEST(AdManagerTest, VideoClosedEarlyAwayFromTheReviveViewChangesNothing) {
    AdRig rig;
    rig.BuildWith();
    IngameManager* ingame = rig.StartLevel();
    ingame->HandlePlayerDied();
    ASSERT_EQ(ingame->GetIngameState(), IngameState::Ingame_Revive);
    // The state and outcome match the losing half of the test above; the missing view is the sole
    // difference, and it keeps the level waiting in Ingame_Revive.
    rig.CloseVideoFromThread(false);  // no view manager: no screen is the revive screen
    rig.Tick(60);
    EXPECT_EQ(ingame->GetIngameState(), IngameState::Ingame_Revive);
}

TEST(AdManagerTest, PlaceholderProviderNeverHasAnAdAndItsShowsOnlyWaitOutTheirDelay) {
    // The plain services rig is used because AdRig would put the recording provider in place of
    // the real AdmobController.
    kxtest::ServicesRig rig;
    Drovane::AdmobController* admob = nullptr;
    rig.Build([&](Drovane::ServicesManager& m) {
        AdManager& ads = *m.GetAdManager();
        admob = m.Owner().AddComponent<Drovane::AdmobController>();
        ads.admobController = admob;
        ads.bannerAdType = Drovane::BannerAdType::ADMOB;
        ads.listRewardedAdType = {RewardedAdType::ADMOB};
        ads.listInterstitialAdConfiguration = {Rule(IngameState::Ingame_CompleteLevel, 1, 2.0f)};
    });
    rig.Tick();
    EXPECT_EQ(admob->RoutineCount(), 1) << "the banner waits its 0.5 s";
    EXPECT_FALSE(rig.Ads().IsRewardedVideoAdReady());
    IngameManager::IngameStateChanged(rig.engine).Raise(IngameState::Ingame_CompleteLevel);
    EXPECT_EQ(admob->RoutineCount(), 1) << "no interstitial is ready, none is shown";
    rig.Ads().ShowRewardedVideoAd();
    EXPECT_EQ(admob->RoutineCount(), 2);
    // 32 frames at 60 a second are about 0.53 s, longer than both the banner's 0.5 s and the
    // video's delay, so both routines have ended.
    rig.Tick(32);
    EXPECT_EQ(admob->RoutineCount(), 0);
    // The due interstitial was not shown, yet its countdown went from 1 to 0 and restarted at 1.
    EXPECT_EQ(rig.Ads().ListIngameStateNumber(), (std::vector<int>{1}));
}

}  // namespace
