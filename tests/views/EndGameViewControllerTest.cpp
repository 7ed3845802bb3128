// The result screen as authored: captions and level after each ending, the sunburst, claim and double coins.
#include <string>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/CoinManager.h"
#include "tests/views/ViewTestSupport.h"
#include "views/EndGameViewController.h"

namespace {

using Drovane::EndGameViewController;
using kxtest::ViewScene;

// The authored screens, a services object with the wallet and the advertising policy on the test
// network, and the in-game manager, played until the in-game screen is up.
class EndGameViewTest : public ::testing::Test {
protected:
    // The scene starts on level 4, the number the endings below are checked against.
    EndGameViewTest() : scene(4) {
        // Stored before the wallet is created, so every test starts from a balance of 100.
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_TOTAL_COINS, 100);
        manager = scene.BuildViews();
        platform::GameObject* services = scene.engine.CreateObject("Services");
        network = services->AddComponent<kxtest::TestAdProvider>();
        wallet = services->AddComponent<Drovane::CoinManager>();
        // The policy is given one kind of rewarded ad, served by the test network, so whether a
        // video is ready is decided by that network alone.
        auto* ads = services->AddComponent<Drovane::AdManager>([&](Drovane::AdManager& a) {
            a.listRewardedAdType = {Drovane::RewardedAdType::ADMOB};
            a.admobController = platform::Ref<Drovane::AdProvider>(network);
        });
        // The network and the policy refer to each other, so this half of the link has to wait
        // until the policy exists.
        network->listener = platform::Ref<Drovane::AdManager>(ads);
        services->AddComponent<Drovane::ServicesManager>([&](Drovane::ServicesManager& s) {
            s.adManager = platform::Ref<Drovane::AdManager>(ads);
            s.coinManager = platform::Ref<Drovane::CoinManager>(wallet);
        });
        ingame = scene.BuildIngame();
        view = manager->EndGameViewController();
        // The helpers below end a level, so the manager must first have reached the playing state.
        scene.TickUntil([&] { return ingame->GetIngameState() == Drovane::IngameState::Ingame_Playing; });
    }

    // Ends the level the given way with `coins` collected and runs until the result screen is up.
    void EndLevel(bool completed, int coins) {
        // The coins go in before the ending, because the result screen decides at its showing
        // whether to offer the claim panel.
        wallet->SetCollectedCoins(coins);
        if (completed)
            ingame->CompletedLevel();
        else
            ingame->GameOver();
        ASSERT_LT(scene.TickUntil([&] { return manager->ActiveViewType() == Drovane::ENDGAME_VIEW; }), 100);
    }

    // Reads the object's own switch, not whether its parents are active too.
    static bool Shown(const platform::Ref<platform::UiRect>& r) { return r->Owner().ActiveSelf(); }
    // The claim button stands at 0 when alone and at kClaimBesideDoubleX when the double button is
    // next to it.
    float ClaimX() const { return view->claimButton->Owner().GetComponent<platform::UiRect>()->anchoredPosition.x; }
    float SunburstTurn() const { return view->sunbrustImageTrans->Owner().transform().LocalEulerAngles().z; }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    kxtest::TestAdProvider* network = nullptr;
    Drovane::CoinManager* wallet = nullptr;
    Drovane::IngameManager* ingame = nullptr;
    EndGameViewController* view = nullptr;
};

// The parameter is true for a completed level and false for a failed one.
class EndGameEnding : public EndGameViewTest, public ::testing::WithParamInterface<bool> {};

// Follows one showing from the closed positions through the opening animation and back to the
// closed positions, with no coins collected so that the claim panel stays out of it.
TEST_P(EndGameEnding, CaptionPlayButtonAndLevelFollowTheEnding) {
    const bool completed = GetParam();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    // The panel slides along y only; its x is kept here to check later that it has not moved.
    const glm::vec2 topFrom = view->topPanelTrans->anchoredPosition;
    EXPECT_EQ(topFrom.y, EndGameViewController::kTopPanelHiddenY);
    EndLevel(completed, 0);
    EXPECT_EQ(Shown(view->levelCompletedTextTrans), completed);
    EXPECT_EQ(Shown(view->nextLevelButtonTrans), completed);
    EXPECT_EQ(Shown(view->levelFailedTextTrans), !completed);
    EXPECT_EQ(Shown(view->replayLevelButtonTrans), !completed);
    // Gold rays for a win, cool ones for a loss.
    const auto* rays = view->sunbrustImageTrans->Owner().GetComponent<platform::UiImage>();
    ASSERT_NE(rays, nullptr);
    // Less blue than red counts as gold. The comparison has to be true for a win and false for a
    // loss, so one line covers both endings.
    EXPECT_EQ(rays->color.b < rays->color.r, completed) << rays->color.r << ", " << rays->color.b;
    // A completed level has already stored the next level's number.
    EXPECT_EQ(view->currentLevelText->Text(), completed ? "Level: 5" : "Level: 4");
    EXPECT_FALSE(view->collectedCoinsCanvasGroup->Owner().ActiveSelf());

    // The panels slide from their closed rests to 0 in 0.5 s (32 frames, the first at the showing)
    // and the buttons scale up.
    scene.Tick(31);
    EXPECT_EQ(view->topPanelTrans->anchoredPosition, glm::vec2(topFrom.x, 0.0f));
    EXPECT_EQ(view->resultPanelTrans->anchoredPosition.x, 0.0f);
    EXPECT_EQ(view->bottonPanelTrans->anchoredPosition.y, 0.0f);
    // The buttons grow in x and y only; z stays at the 0 it has when closed.
    EXPECT_EQ(view->mainButtonsPanelTrans->localScale, glm::vec3(1.0f, 1.0f, 0.0f));
    // With the 31 frames above and the one at the showing this makes 48 frames, or 0.75 s, by
    // which time the main fade is complete.
    scene.Tick(16);
    EXPECT_FLOAT_EQ(view->mainCanvasGroup->alpha, 1.0f);

    // Closing resets everything in the same call, with no frame ticked, so the next showing starts
    // its slides and fades from the closed values.
    view->OnClose();
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->mainCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(view->collectedCoinsCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(view->topPanelTrans->anchoredPosition.y, 300.0f);
    EXPECT_EQ(view->resultPanelTrans->anchoredPosition.x, -1100.0f);
    EXPECT_EQ(view->bottonPanelTrans->anchoredPosition.y, -500.0f);
    EXPECT_EQ(view->mainButtonsPanelTrans->localScale, glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Endings, EndGameEnding, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Completed" : "Failed"; });

// Stored numbers below 1 show as level 1. The largest int shows as one less, 2147483646, which
// leaves room for a following level's number, and completing that level does not push the caption
// past it.
TEST_F(EndGameViewTest, ALevelStoredOutOfRangeShowsAsAPlayableOne) {
    struct Case {
        int stored;
        bool completed;
        const char* shown;
    };
    for (const Case c : {Case{-5, false, "Level: 1"}, Case{0, false, "Level: 1"},
                         Case{2147483647, false, "Level: 2147483646"}, Case{2147483647, true, "Level: 2147483646"}}) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.completed ? " completed" : " failed"));
        // Written just before the ending, so the ending and the caption both work from the odd
        // value.
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, c.stored);
        EndLevel(c.completed, 0);
        EXPECT_EQ(view->currentLevelText->Text(), c.shown);
        // Leaves the result screen; otherwise the next EndLevel would find it already active and
        // stop waiting at once.
        manager->OnShowView(Drovane::INGAME_VIEW);
    }
}

// The angle is measured over 32 frames, half a second: 37.5 degrees with no coins and 75 degrees
// with 3 coins waiting.
TEST_F(EndGameViewTest, TheSunburstTurnsTwiceAsFastWhileCoinsWaitToBeClaimed) {
    struct Case {
        int coins;
        float degreesPerSecond;
    };
    for (const Case& c : {Case{0, 75.0f}, Case{3, 150.0f}}) {
        SCOPED_TRACE(c.coins);
        EndLevel(false, c.coins);
        EXPECT_EQ(view->collectedCoinsCanvasGroup->Owner().ActiveSelf(), c.coins > 0);
        // Taken after the screen is up, because the turn reached by then is not part of the
        // measurement.
        const float from = SunburstTurn();
        scene.Tick(32);  // half a second
        EXPECT_NEAR(SunburstTurn() - from, c.degreesPerSecond * 0.5f, 0.02f);
        manager->OnShowView(Drovane::INGAME_VIEW);
    }
}

TEST_F(EndGameViewTest, ClaimBanksTheCollectedCoinsOnceAndHidesThePanel) {
    // Must be set before the level ends, since the double button is shown or hidden when the
    // screen opens.
    network->rewardedReady = false;
    EndLevel(true, 40);
    EXPECT_TRUE(view->collectedCoinsCanvasGroup->Owner().ActiveSelf());
    EXPECT_FALSE(view->doubleCoinButtonTrans->Owner().ActiveSelf()) << "no video ready";
    EXPECT_EQ(ClaimX(), 0.0f) << "alone, the claim button sits in the middle";
    // The panel fades in over 0.5 s (32 frames) after 0.75 s (48 frames).
    scene.Tick(47);
    // The showing's own frame and these 47 make up the 48 frames of delay, so the next frame is
    // the first to raise the alpha, and 31 more complete the fade.
    EXPECT_EQ(view->collectedCoinsCanvasGroup->alpha, 0.0f);
    scene.Tick();
    EXPECT_GT(view->collectedCoinsCanvasGroup->alpha, 0.0f);
    EXPECT_LT(view->collectedCoinsCanvasGroup->alpha, 0.25f);
    scene.Tick(31);
    EXPECT_FLOAT_EQ(view->collectedCoinsCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(view->totalCoinsText->Text(), "100");
    EXPECT_EQ(view->collectedCoinsText->Text(), "40");

    // Calls the button directly instead of going through hit-testing; where it lies on the screen
    // plays no part here.
    view->claimButton->Click();
    EXPECT_FALSE(view->collectedCoinsCanvasGroup->Owner().ActiveSelf());
    EXPECT_FALSE(view->claimButton->IsInteractableInHierarchy()) << "the same coins cannot be claimed twice";
    // The coins arrive over several frames through the wallet's counter. The extra frame after it
    // lets the balance label catch up.
    scene.TickUntil([&] { return wallet->TotalCoins() == 140; }, 200);
    scene.Tick();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_TOTAL_COINS), 140);
    EXPECT_EQ(view->totalCoinsText->Text(), "140");
    // The claim does not clear the collected count, so it is the hidden panel and the disabled
    // button that keep the 40 coins from being banked again.
    EXPECT_EQ(wallet->CollectedCoins(), 40) << "the next level start clears it";
}

// The offer also stands after a failed level. The video raises the collected count from 25 to 50
// without touching the balance, and the claim then takes the balance from 100 to 150.
TEST_F(EndGameViewTest, AWatchedVideoDoublesTheCollectedCoinsBeforeTheClaim) {
    EndLevel(false, 25);
    ASSERT_TRUE(view->doubleCoinButtonTrans->Owner().ActiveSelf());
    EXPECT_EQ(ClaimX(), EndGameViewController::kClaimBesideDoubleX);
    view->doubleCoinButton->Click();
    // The button goes away on the click, before the video has paid, so one result cannot be
    // doubled twice, and the claim button moves back to the middle.
    EXPECT_FALSE(view->doubleCoinButtonTrans->Owner().ActiveSelf());
    EXPECT_EQ(ClaimX(), 0.0f);
    // The wait gives up after 300 frames, so a count below that means the doubling really
    // happened.
    ASSERT_LT(scene.TickUntil([&] { return wallet->CollectedCoins() == 50; }, 300), 300);
    scene.Tick();
    EXPECT_EQ(view->collectedCoinsText->Text(), "50");
    view->claimButton->Click();
    scene.TickUntil([&] { return wallet->TotalCoins() == 150; }, 200);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_TOTAL_COINS), 150);
}

}  // namespace
