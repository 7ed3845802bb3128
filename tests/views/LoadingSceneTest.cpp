// The loading scene: the bar's fixed steps, its label, the asynchronous swap, and a replay through it.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "tests/views/ViewTestSupport.h"
#include "views/EndGameViewController.h"
#include "views/LoadingManager.h"
#include "views/LoadingViewController.h"

namespace {

using Drovane::LoadingManager;
using Drovane::LoadingViewController;
using kxtest::ViewScene;

TEST(LoadingViewText, PercentIsRoundedToHundredthsInItsShortestForm) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {{0.0f, "0%"},           {0.02f, "2%"},     {0.5f, "50%"},
                          {1.0f, "100%"},         {0.125f, "12.5%"}, {0.12345f, "12.35%"},
                          {0.3333333f, "33.33%"}, {-0.01f, "-1%"},   {0.000049f, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(LoadingViewController::PercentText(c.amount), c.text) << c.amount;
}

// The screens, a "Loading" scene built as content builds it, and two small target scenes that count
// their builds and leave a marker object behind.
class LoadingSceneTest : public ::testing::Test {
protected:
    LoadingSceneTest() {
        manager = scene.BuildViews();
        scene.engine.RegisterScene("Loading", [](platform::Engine& e) {
            Drovane::ViewFactory::BuildViewManager(e);
            Drovane::ViewFactory::BuildLoadingSceneObjects(e);
        });
        for (const char* name : {"Ingame", "Target"})
            scene.engine.RegisterScene(name, [this, name](platform::Engine& e) {
                Drovane::ViewFactory::BuildViewManager(e);
                ++builds[name];
                marker = platform::ObjectRef(e.CreateObject(std::string(name) + "Marker"));
            });
    }

    LoadingViewController& View() { return *manager->LoadingViewController(); }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    std::map<std::string, int> builds;
    platform::ObjectRef marker;
};

TEST_F(LoadingSceneTest, TheBarStepsTwoPercentAFrameToNinetySixThenTheTargetReplacesTheScene) {
    LoadingManager::SetTargetScene(scene.engine, "Target");
    scene.engine.LoadScene("Loading");
    ASSERT_EQ(scene.engine.ActiveSceneName(), "Loading");
    View().loadingPercentText->SetText("left over");
    View().loadingSliderImage->SetFillAmount(0.7f);

    scene.Tick();  // first frame: the loading screen shows (bar emptied, label untouched), 0.01 s wait
    EXPECT_EQ(manager->ActiveViewType(), Drovane::LOADING_VIEW);
    EXPECT_EQ(View().loadingSliderImage->FillAmount(), 0.0f);
    EXPECT_EQ(View().loadingPercentText->Text(), "left over");

    // Each 0.01 s wait lasts one frame of 1/64 s, so one step a frame, 48 steps in all.
    float amount = 0.0f;
    for (int step = 1; step <= 48; ++step) {
        scene.Tick();
        amount += 0.02f;
        ASSERT_EQ(View().loadingPercentText->Text(), std::to_string(2 * step) + "%") << step;
        ASSERT_EQ(View().loadingSliderImage->FillAmount(), amount);
    }
    // The asynchronous load needs a few frames; the bar holds at 96 % and never shows 100 %.
    int frames = 0;
    while (scene.engine.ActiveSceneName() == "Loading" && frames < 20) {
        scene.Tick();
        ++frames;
        if (scene.engine.ActiveSceneName() == "Loading") {
            EXPECT_EQ(View().loadingPercentText->Text(), "96%");
        }
    }
    EXPECT_EQ(scene.engine.ActiveSceneName(), "Target");
    EXPECT_GE(frames, 2);
    EXPECT_EQ(builds["Target"], 1);
    EXPECT_EQ(scene.engine.Find("LoadingManager"), nullptr);
    // The loading screen stays current until the target scene shows its own first screen.
    EXPECT_EQ(manager->ActiveViewType(), Drovane::LOADING_VIEW);
    EXPECT_EQ(View().loadingPercentText->Text(), "96%");
    EXPECT_EQ(LoadingManager::TargetScene(scene.engine), "Target") << "kept for the next change to overwrite";
}

TEST_F(LoadingSceneTest, ReplayingFromTheEndScreenPassesThroughLoadingAndBuildsTheSceneAfresh) {
    scene.engine.LoadScene("Ingame");
    const platform::ObjectRef first = marker;
    Drovane::EndGameViewController& endGame = *manager->EndGameViewController();
    manager->OnShowView(Drovane::ENDGAME_VIEW);

    // Closing the screen during the 0.25 s wait cancels the change.
    endGame.replayLevelButton->Click();
    scene.Tick(8);
    manager->OnShowView(Drovane::INGAME_VIEW);
    scene.Tick(40);
    EXPECT_EQ(scene.engine.ActiveSceneName(), "Ingame");
    EXPECT_EQ(builds["Ingame"], 1);

    manager->OnShowView(Drovane::ENDGAME_VIEW);
    endGame.replayLevelButton->Click();
    scene.Tick(15);
    EXPECT_EQ(scene.engine.ActiveSceneName(), "Ingame");
    scene.Tick();  // 0.25 s: the target is recorded and "Loading" replaces the scene at the frame's end
    EXPECT_EQ(scene.engine.ActiveSceneName(), "Loading");
    EXPECT_EQ(LoadingManager::TargetScene(scene.engine), "Ingame");
    EXPECT_FALSE(first.IsValid());

    scene.TickUntil([&] { return scene.engine.ActiveSceneName() == "Ingame"; }, 100);
    EXPECT_EQ(scene.engine.ActiveSceneName(), "Ingame");
    EXPECT_EQ(builds["Ingame"], 2);
    EXPECT_TRUE(marker.IsValid());
    EXPECT_NE(marker, first);
}

}  // namespace
