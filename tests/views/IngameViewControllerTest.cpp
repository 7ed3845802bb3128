// The in-game screen as authored: level label and its slide, the points counter and the magnet bar.
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "tests/views/ViewTestSupport.h"

namespace {

using Drovane::IngameViewController;
using kxtest::ViewScene;

// Progress of a slide that starts fast and settles gently. Elapsed time is capped at the duration,
// so later frames give exactly 1. Halfway through, r is 0.5 and the result is 1 - 0.0625 = 0.9375,
// which puts the level label at 150 - 160 * 0.9375 = 0, with only 10 units left to go.
float EaseOut(float elapsed, float duration) {
    const float r = 1.0f - std::fmin(elapsed / duration, 1.0f);
    return 1.0f - r * r * r * r;
}

// The tests drive a real view manager and in-game manager through the scene. The raw pointers
// below are filled by the constructor and never deleted here.
class IngameViewTest : public ::testing::Test {
protected:
    // The 7 is the level number that the label test later reads back as "Level: 7".
    IngameViewTest() : scene(7) {
        manager = scene.BuildViews();
        ingame = scene.BuildIngame();
        view = manager->IngameViewController();
    }
    // The in-game manager shows the screen on the frame after its first one.
    void ShowByTheGame() {
        // The count of 2 pins the frame on which the screen appears, which the slide test relies
        // on for its first step. A failed ASSERT leaves only this helper, so the calling test
        // still runs on.
        ASSERT_EQ(scene.TickUntil([&] { return manager->ActiveViewType() == Drovane::INGAME_VIEW; }), 2);
    }
    platform::UiRect& LevelRect() { return *view->levelTextTrans; }
    platform::GameObject& MagnetPanel() { return view->magnetModePanelTrans->Owner(); }
    float MagnetFill() { return view->magnetModeSlider->FillAmount(); }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    Drovane::IngameManager* ingame = nullptr;
    IngameViewController* view = nullptr;
};

TEST_F(IngameViewTest, ShowWritesTheLevelAndSlidesTheLabelDownFromAboveTheTop) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LevelRect().anchoredPosition.y, IngameViewController::kLevelTextHiddenY);
    // An x other than zero shows that the slide moves y alone and keeps the authored x.
    LevelRect().anchoredPosition.x = 37.0f;
    ShowByTheGame();
    EXPECT_EQ(view->levelText->Text(), "Level: 7");
    // Showing the screen has already advanced the slide by one frame, so step 1 is checked before
    // any tick here. The last pass skips its tick, leaving the label at step 32, where it must
    // rest at exactly 150 - 160 = -10.
    for (int step = 1; step <= 32; ++step) {
        ASSERT_NEAR(LevelRect().anchoredPosition.y,
                    150.0f - 160.0f * EaseOut(static_cast<float>(step) * ViewScene::kDt, 0.5f), 1e-4f);
        if (step < 32) scene.Tick();
    }
    EXPECT_EQ(LevelRect().anchoredPosition, glm::vec2(37.0f, -10.0f));

    // Every show restarts the slide from y = 150.
    manager->OnShowView(Drovane::INGAME_VIEW);
    // No tick comes in between: the show call itself takes the first step, so y is already a
    // little below 150.
    EXPECT_NEAR(LevelRect().anchoredPosition.y, 150.0f - 160.0f * EaseOut(ViewScene::kDt, 0.5f), 1e-4f);
    EXPECT_EQ(LevelRect().anchoredPosition.x, 37.0f);
}

TEST_F(IngameViewTest, PointsLabelFollowsTheCharacterEveryFrame) {
    auto* player = scene.engine.CreateObject("Player")->AddComponent<Drovane::PlayerController>();
    ShowByTheGame();
    // INT_MIN comes last on purpose, as the closed screen below must still show it after the
    // points change to 9.
    for (int points : {0, 123, -45, INT_MAX, INT_MIN}) {
        player->SetCurrentPoint(points);
        scene.Tick();
        EXPECT_EQ(view->pointsText->Text(), "Points: " + std::to_string(points));
    }
    // A closed screen stops counting.
    manager->OnShowView(Drovane::REVIVE_VIEW);
    player->SetCurrentPoint(9);
    scene.Tick();
    EXPECT_EQ(view->pointsText->Text(), "Points: " + std::to_string(INT_MIN));
}

TEST_F(IngameViewTest, AChangeOfPointsPopsTheTextAndItEasesBack) {
    auto* player = scene.engine.CreateObject("Player")->AddComponent<Drovane::PlayerController>();
    ShowByTheGame();
    platform::UiRect* rect = view->pointsText->Owner().GetComponent<platform::UiRect>();
    ASSERT_NE(rect, nullptr);
    scene.Tick();
    EXPECT_EQ(rect->localScale.x, 1.0f) << "the first number is written without a pop";
    // Adding to the current points guarantees a change whatever number the player starts with.
    player->SetCurrentPoint(player->CurrentPoint() + 5);
    scene.Tick();
    const float popped = rect->localScale.x;
    // The scale is read after a whole frame, when it may already have begun to shrink, so a range
    // is checked and not the exact peak.
    EXPECT_GT(popped, 1.2f);
    EXPECT_LE(popped, IngameViewController::kPointsPopScale);
    scene.Tick();
    EXPECT_LT(rect->localScale.x, popped) << "it shrinks back frame by frame";
    for (int i = 0; i < 20; ++i) scene.Tick();
    EXPECT_EQ(rect->localScale, glm::vec3(1.0f)) << "and rests at its size while the points hold";
}

TEST_F(IngameViewTest, TheTankPhaseShowsTheLevelsCoinsAndPopsThemOnAPickUp) {
    platform::GameObject* services = scene.engine.CreateObject("Services");
    auto* wallet = services->AddComponent<Drovane::CoinManager>();
    // The wallet has to exist first, because this callback stores a reference to it in the
    // services object.
    services->AddComponent<Drovane::ServicesManager>(
        [&](Drovane::ServicesManager& s) { s.coinManager = platform::Ref<Drovane::CoinManager>(wallet); });
    ShowByTheGame();
    platform::GameObject& pill = view->coinsTextTrans->Owner();
    platform::UiRect* rect = view->coinsText->Owner().GetComponent<platform::UiRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FALSE(pill.ActiveSelf()) << "the course phase carries no coins";

    // Set before the panel opens, so 3 is the first number written and must appear without a pop.
    // The later step from 3 to 4 is the first real change.
    wallet->SetCollectedCoins(3);
    view->EnableUpgradePanel();
    scene.Tick();
    EXPECT_TRUE(pill.ActiveInHierarchy());
    EXPECT_EQ(view->coinsText->Text(), "3") << "the level's coins, not the balance";
    EXPECT_EQ(rect->localScale.x, 1.0f) << "the first number is written without a pop";

    wallet->AddCollectedCoins(1);
    scene.Tick();
    EXPECT_EQ(view->coinsText->Text(), "4");
    EXPECT_GT(rect->localScale.x, 1.2f);
    scene.Tick(20);
    EXPECT_EQ(rect->localScale, glm::vec3(1.0f));

    // The next level starts with the coins hidden, and its first number does not pop either.
    manager->OnShowView(Drovane::INGAME_VIEW);
    EXPECT_FALSE(pill.ActiveSelf());
    // Going from 4 to 0 is a change in value, yet it must not pop, because showing the screen
    // again makes it a first number.
    wallet->SetCollectedCoins(0);
    view->EnableUpgradePanel();
    scene.Tick();
    EXPECT_EQ(view->coinsText->Text(), "0");
    EXPECT_EQ(rect->localScale.x, 1.0f);
}

TEST_F(IngameViewTest, MagnetBarShowsTheRemainingShareClampedToTheBar) {
    ShowByTheGame();
    EXPECT_FALSE(MagnetPanel().ActiveSelf());
    struct Case {
        float max, current, fill;
    };
    // The fill is current / max held between 0 and 1: 7.5 / 15 gives 0.5, 20 / 15 would be 1.33
    // and stops at 1, and -0.25 stops at 0.
    const Case cases[] = {{15.0f, 15.0f, 1.0f}, {15.0f, 7.5f, 0.5f}, {15.0f, 20.0f, 1.0f}, {15.0f, -0.25f, 0.0f}};
    for (const Case& c : cases) {
        view->UpdateMagnetModeActiveTime(c.max, c.current);
        EXPECT_TRUE(MagnetPanel().ActiveInHierarchy());
        EXPECT_FLOAT_EQ(MagnetFill(), c.fill) << c.current;
    }
    view->DisableMagnetModePanel();
    EXPECT_FALSE(MagnetPanel().ActiveSelf());
    // The last case left the bar at 0, so a full bar here proves that disabling the panel refills
    // it.
    EXPECT_EQ(MagnetFill(), 1.0f);
}

TEST_F(IngameViewTest, CloseParksTheLabelHidesTheBarAndOnlyAFreshLevelRefillsIt) {
    ShowByTheGame();
    // Forty frames outlast the 32-step slide, so the label is at rest before the screen closes.
    scene.Tick(40);
    LevelRect().anchoredPosition.x = -12.0f;
    // Leaves the bar at 4 / 10 = 0.4, the value looked for after the revive.
    view->UpdateMagnetModeActiveTime(10.0f, 4.0f);

    manager->OnShowView(Drovane::REVIVE_VIEW);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    // Closing puts y back at 150 at once and keeps the x set above.
    EXPECT_EQ(LevelRect().anchoredPosition, glm::vec2(-12.0f, 150.0f));
    EXPECT_FALSE(MagnetPanel().ActiveSelf());

    // After a revive the bar keeps what the tank last put on it.
    ingame->SetIsRevived(true);
    // Closing hid the panel without touching its fill, and a show with the revived flag set leaves
    // it alone too. The flag must be set before the show call.
    manager->OnShowView(Drovane::INGAME_VIEW);
    EXPECT_FLOAT_EQ(MagnetFill(), 0.4f);
    EXPECT_FALSE(MagnetPanel().ActiveSelf());

    ingame->SetIsRevived(false);
    // The same call with the flag cleared counts as a fresh level and resets the fill from 0.4 to
    // 1.
    manager->OnShowView(Drovane::INGAME_VIEW);
    EXPECT_EQ(MagnetFill(), 1.0f);
    EXPECT_FALSE(MagnetPanel().ActiveSelf());
}

}  // namespace
