// The play screen's tank-phase heads-up display: every element on screen and apart at phone and landscape
// shapes, and the wall's health under the top bar following the wall the tank meets next.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/WallParams.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "tank/TankPoolManager.h"
#include "tank/UpgradePanelController.h"
#include "tank/WallController.h"
#include "tests/views/LayoutChecks.h"
#include "tests/views/ViewTestSupport.h"

namespace {

using Drovane::IngameViewController;
using kxtest::Shape;
using kxtest::ViewScene;
using platform::UiBox;

// The shapes a phone or a desktop window shows the play screen at, landscape included.
const Shape kHudShapes[] = {{"Default9x16", 540, 960},
                            {"Phone9x16", 1080, 1920},
                            {"Phone9x20", 1080, 2400},
                            {"Phone9x21", 1080, 2520},
                            {"Landscape16x9", 1920, 1080}};

class IngameHud : public ::testing::Test {
protected:
    IngameHud() : scene(3) {
        manager = scene.BuildViews();
        scene.BuildIngame();
        view = manager->IngameViewController();
        pool = scene.engine.CreateObject("TankPool")->AddComponent<Drovane::TankPoolManager>();
    }
    void ShowByTheGame() {
        ASSERT_EQ(scene.TickUntil([&] { return manager->ActiveViewType() == Drovane::INGAME_VIEW; }), 2);
    }
    // The tank phase as the game enters it: the upgrade panel opens, then closes when the tank sets off.
    void StartTheTankPhase() {
        view->EnableUpgradePanel();
        scene.Tick();
        view->upgradePanelController->Owner().SetActive(false);
        scene.Tick();
    }
    // A pooled wall at world z with a health bar of its own like the authored one, set up by the wall's rules.
    Drovane::WallController* AddWall(float z, int health, bool empty = false) {
        platform::GameObject* o = scene.engine.CreateObject("Wall");
        o->transform().SetPosition({0.0f, 0.0f, z});
        platform::GameObject* canvas = scene.engine.CreateObject("HealthBar", o);
        canvas->AddComponent<platform::UiRect>();
        platform::GameObject* fill = scene.engine.CreateObject("Fill", canvas);
        fill->AddComponent<platform::UiRect>();
        auto* bar =
            fill->AddComponent<platform::UiImage>([](platform::UiImage& i) { i.type = platform::UiImageType::Filled; });
        auto* wall = o->AddComponent<Drovane::WallController>([&](Drovane::WallController& w) {
            w.canvasTrans = canvas;
            w.healthSlider = bar;
        });
        Drovane::WallParams params;
        params.SetEmptyWall(empty);
        params.SetWallHealthAmount(health);
        params.SetCoinItemAmount(0);
        params.SetMagnetItemFrequency(0.0f);
        wall->OnSetup(params);
        pool->listWallController.emplace_back(wall);
        return wall;
    }
    bool BarShown() const { return view->wallHealthPanelTrans->Owner().ActiveInHierarchy(); }
    float BarFill() const { return view->wallHealthSlider->FillAmount(); }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    IngameViewController* view = nullptr;
    Drovane::TankPoolManager* pool = nullptr;
};

class IngameHudLayout : public IngameHud, public ::testing::WithParamInterface<Shape> {};

TEST_P(IngameHudLayout, TheTankPhasesElementsStayOnScreenAndApart) {
    const Shape& shape = GetParam();
    scene.engine.SetScreenSize(shape.width, shape.height);
    AddWall(30.0f, 10);
    ShowByTheGame();
    StartTheTankPhase();
    view->UpdateMagnetModeActiveTime(15.0f, 9.0f);
    scene.Tick(40);  // the level label has slid in
    ASSERT_TRUE(BarShown());

    const UiBox window{{0.0f, 0.0f}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
    kxtest::NamedBoxes blocks;
    const auto add = [&](const std::string& name, const platform::UiRect* rect) {
        ASSERT_NE(rect, nullptr) << name;
        ASSERT_TRUE(rect->Owner().ActiveInHierarchy()) << name << " is not shown";
        blocks.emplace_back(name, rect->ScreenRect());
    };
    add("level", view->levelTextTrans.Get());
    add("points", kxtest::RectOf(*view->pointsText));
    add("wall health", view->wallHealthPanelTrans.Get());
    add("coins", view->coinsTextTrans.Get());
    add("magnet gauge", view->magnetModePanelTrans.Get());
    add("magnet caption", kxtest::FindRect(view->Owner(), "MagnetLabel"));
    ASSERT_FALSE(HasFatalFailure());
    kxtest::ExpectInsideAndApart(blocks, window);

    // Under the top bar's texts and in the upper part of the screen, where the walls come from.
    const UiBox health = view->wallHealthPanelTrans->ScreenRect();
    EXPECT_LE(health.max.y, view->levelTextTrans->ScreenRect().min.y);
    EXPECT_GT(health.min.y, 0.8f * window.max.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IngameHudLayout, ::testing::ValuesIn(kHudShapes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(IngameHud, TheHealthBarFollowsTheNextStandingWallWhileTheTankDrives) {
    AddWall(15.0f, 10, true);  // an empty wall nearer than any other: nothing to show for it
    Drovane::WallController* near = AddWall(30.0f, 10);
    Drovane::WallController* far = AddWall(60.0f, 20);
    ShowByTheGame();
    EXPECT_FALSE(BarShown()) << "the course phase shows no wall's health";

    view->EnableUpgradePanel();
    scene.Tick();
    EXPECT_FALSE(BarShown()) << "nor does the upgrade panel";
    view->upgradePanelController->Owner().SetActive(false);
    scene.Tick();
    ASSERT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(BarFill(), 1.0f);

    near->TakeDamage(4);
    far->TakeDamage(15);  // the wall behind it does not show through
    scene.Tick();
    EXPECT_FLOAT_EQ(BarFill(), near->healthSlider->FillAmount());
    EXPECT_FLOAT_EQ(BarFill(), 0.6f);

    near->TakeDamage(6);
    scene.Tick();
    EXPECT_TRUE(BarShown()) << "the next wall takes over once the first one bursts";
    EXPECT_FLOAT_EQ(BarFill(), 0.25f);

    far->TakeDamage(5);
    scene.Tick();
    EXPECT_FALSE(BarShown()) << "no standing wall is left";

    // A new level's screen starts without the bar even where walls stand.
    AddWall(90.0f, 5);
    manager->OnShowView(Drovane::INGAME_VIEW);
    scene.Tick();
    EXPECT_FALSE(BarShown());
}

}  // namespace
