// The revive offer: countdown and bar timing, the pulse and fade, and how the offer ends.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/views/ViewTestSupport.h"

namespace {

using Drovane::IngameState;
using kxtest::ViewScene;

// The play scene with the real screens, a bare in-game manager and the test ad network.
struct ReviveScene {
    ReviveScene() {
        manager = scene.BuildViews();
        ingame = scene.BuildIngame();
        ads = scene.BuildAds();
        view = manager->ReviveViewController();
    }
    // Play starts, the character dies with a video ready, and the offer appears a second later.
    // Returns with the frame on which the offer was shown just run.
    void Die(float waitTime = 5.0f) {
        ingame->reviveWaitTime = waitTime;
        scene.TickUntil([&] { return ingame->GetIngameState() == Drovane::Ingame_Playing; });
        ingame->HandlePlayerDied();
        ASSERT_EQ(ingame->GetIngameState(), Drovane::Ingame_Revive);
        ASSERT_EQ(scene.TickUntil([&] { return manager->ActiveViewType() == Drovane::REVIVE_VIEW; }), 64);
    }
    const std::string& Label() { return view->countDownText->Text(); }
    float Fill() { return view->reviveSlider->FillAmount(); }
    IngameState State() { return ingame->GetIngameState(); }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    Drovane::IngameManager* ingame = nullptr;
    kxtest::TestAdProvider* ads = nullptr;
    Drovane::ReviveViewController* view = nullptr;
};

class ReviveViewTest : public ::testing::Test, public ReviveScene {};

TEST_F(ReviveViewTest, CountdownAndBarRunOutTogetherIntoGameOver) {
    Die();
    // Frames after the show, at 1/64 s: the delay is 48 frames, each second 64 more.
    EXPECT_EQ(Label(), "5");
    EXPECT_EQ(Fill(), 1.0f);
    for (int frame = 1; frame <= 368; ++frame) {
        scene.Tick();
        const float t = static_cast<float>(frame) * ViewScene::kDt;
        // Label: 5 until 1.75 s, then one less at each whole second after the delay, 0 at 5.75 s.
        const int shown = frame < 112 ? 5 : 5 - (frame - 48) / 64;
        ASSERT_EQ(Label(), std::to_string(shown)) << "frame " << frame;
        // Bar: full through the delay, then 1 − elapsed / 5 with the first step on the delay's frame.
        const float expectedFill = frame < 48 ? 1.0f : std::fmax(0.0f, 1.0f - (t - 0.75f + ViewScene::kDt) / 5.0f);
        ASSERT_NEAR(Fill(), expectedFill, 1e-5f) << "frame " << frame;
        ASSERT_EQ(State(), frame < 368 ? Drovane::Ingame_Revive : Drovane::Ingame_GameOver) << "frame " << frame;
    }
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Label(), "0");
}

TEST_F(ReviveViewTest, AFractionalWaitKeepsItsFractionAndEndsAfterWaitPlusDelay) {
    Die(4.5f);
    std::vector<std::string> labels{Label()};
    int gameOverFrame = 0;
    for (int frame = 1; frame <= 336; ++frame) {
        scene.Tick();
        if (Label() != labels.back()) labels.push_back(Label());
        if (!gameOverFrame && State() == Drovane::Ingame_GameOver) gameOverFrame = frame;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"4.5", "3.5", "2.5", "1.5", "0.5"}));
    EXPECT_EQ(gameOverFrame, 336);  // 0.75 s + 4.5 s
}

TEST_F(ReviveViewTest, ShowFadesInAndPulsesTheButtonLinearly) {
    Die();
    const platform::UiRect& button = *view->reviveButtonTrans;
    const platform::UiGroup& group = *view->canvasGroup;
    // The pulse's first step is taken on the show frame; the fade, with no delay, starts a frame later.
    EXPECT_NEAR(button.localScale.x, 0.8f + 0.2f / 32.0f, 1e-6f);
    EXPECT_EQ(group.alpha, 0.0f);
    scene.Tick(30);
    EXPECT_NEAR(button.localScale.y, 0.8f + 0.2f * 31.0f / 32.0f, 1e-6f);
    scene.Tick();
    EXPECT_EQ(button.localScale, glm::vec3(1.0f));
    scene.Tick();
    EXPECT_NEAR(button.localScale.z, 1.0f - 0.2f / 32.0f, 1e-6f);
    scene.Tick(31);
    EXPECT_EQ(button.localScale, glm::vec3(0.8f));
    EXPECT_LT(group.alpha, 1.0f);
    scene.Tick();
    EXPECT_NEAR(button.localScale.x, 0.8f + 0.2f / 32.0f, 1e-6f);
    EXPECT_EQ(group.alpha, 1.0f);  // the fade's 64th step, one second after it began
}

TEST_F(ReviveViewTest, CloseButtonGivesTheLevelUpAtOnce) {
    Die();
    scene.Tick(10);
    view->closeButton->Click();
    EXPECT_EQ(State(), Drovane::Ingame_GameOver);
    EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "Rewarded 0.25"), 0);
}

TEST(ReviveView, ARewardedVideoEndsTheOfferAsItsOutcomeSays) {
    // Watched to the end: play resumes; closed early: the level is lost.
    for (bool finished : {true, false}) {
        ReviveScene s;
        s.ads->finishesVideo = finished;
        s.Die();
        s.scene.Tick(20);

        // Each press asks for a video; nothing guards against a second one.
        s.view->reviveButton->Click();
        s.view->reviveButton->Click();
        EXPECT_EQ(std::count(s.ads->calls.begin(), s.ads->calls.end(), "Rewarded 0.25"), 2);
        // 0.25 s until the video shows and closes, the outcome handled the frame after.
        s.scene.Tick(17);
        EXPECT_EQ(s.ingame->GetIngameState(), finished ? Drovane::Ingame_Revive : Drovane::Ingame_GameOver);
        if (!finished) continue;

        // Paid: play resumes 0.05 s later and the in-game screen replaces the offer a frame after.
        s.scene.TickUntil([&] { return s.manager->ActiveViewType() == Drovane::INGAME_VIEW; });
        EXPECT_EQ(s.ingame->GetIngameState(), Drovane::Ingame_Playing);
        EXPECT_TRUE(s.ingame->IsRevived());
        EXPECT_FALSE(s.view->Owner().ActiveSelf());
        EXPECT_EQ(s.view->canvasGroup->alpha, 0.0f);
        EXPECT_EQ(s.view->reviveSlider->FillAmount(), 1.0f);
        EXPECT_EQ(s.view->reviveButtonTrans->localScale, glm::vec3(1.0f));
        // Closing the offer ended its bar, so the game over it had pending never comes.
        s.scene.Tick(6 * 64);
        EXPECT_EQ(s.ingame->GetIngameState(), Drovane::Ingame_Playing);
    }
}

}  // namespace
