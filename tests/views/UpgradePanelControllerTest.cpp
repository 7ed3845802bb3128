// The upgrade panel inside the in-game screen: affordability, prices, gauges, blinking and the hand-over.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/TankParamsConfiguration.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "player/PlayerController.h"
#include "tank/TankController.h"
#include "tank/UpgradePanelController.h"
#include "tests/views/ViewTestSupport.h"

namespace {

using Drovane::DataManager;
using Drovane::UpgradePanelController;
using kxtest::ViewScene;

// What a showing leaves pressable and shown, in the order single, double, triple shot, then fire
// rate, fire power, fire distance (buttons) and rate, power, distance (arrows).
struct Affordable {
    bool single, twin, triple, rate, power, distance;
};

// The authored screens and the in-game manager with the default prices for every level, a
// character carrying the points and an idle tank.
class UpgradePanelTest : public ::testing::Test {
protected:
    UpgradePanelTest() {
        manager = scene.BuildViews();
        ingame = scene.BuildIngame();
        Drovane::TankParamsConfiguration prices;
        prices.minLevel = 1;
        prices.maxLevel = 1000;
        prices.tankMovementSpeed = 17;
        prices.tankSteeringSpeed = 11;
        ingame->listTankParamsConfiguration = {prices};
        player = scene.engine.CreateObject("Player")->AddComponent<Drovane::PlayerController>();
        tank = scene.engine.CreateObject("Tank")->AddComponent<Drovane::TankController>();
        // The in-game screen is shown on the manager's second frame; its OnShow hides the panel.
        scene.TickUntil([&] { return manager->ActiveViewType() == Drovane::INGAME_VIEW; });
        panel = manager->IngameViewController()->upgradePanelController.Get();
    }

    void Open(int points) {
        player->SetCurrentPoint(points);
        manager->IngameViewController()->EnableUpgradePanel();
    }

    static bool Pressable(const platform::Ref<platform::UiButton>& b) { return b->Interactable(); }
    static bool Shown(const platform::Ref<platform::UiImage>& i) { return i->Owner().ActiveSelf(); }

    void ExpectButtons(const Affordable& a, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(Pressable(panel->singleShotPanelButton), a.single);
        EXPECT_EQ(Pressable(panel->doubleShotPanelButton), a.twin);
        EXPECT_EQ(Pressable(panel->tripleShotPanelButton), a.triple);
        EXPECT_EQ(Pressable(panel->upgradeFireRateButton), a.rate);
        EXPECT_EQ(Pressable(panel->upgradeFirePowerButton), a.power);
        EXPECT_EQ(Pressable(panel->upgradeFireDistanceButton), a.distance);
        EXPECT_EQ(Shown(panel->fireRateArrowImage), a.rate);
        EXPECT_EQ(Shown(panel->firePowerArrowImage), a.power);
        EXPECT_EQ(Shown(panel->fireDistanceArrowImage), a.distance);
    }

    ViewScene scene;
    Drovane::ViewManager* manager = nullptr;
    Drovane::IngameManager* ingame = nullptr;
    Drovane::PlayerController* player = nullptr;
    Drovane::TankController* tank = nullptr;
    UpgradePanelController* panel = nullptr;
};

TEST_F(UpgradePanelTest, WithNoPointsOrNegativePointsOnlyCloseWorksAndTheTankGetsNoShots) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Owner().ActiveSelf());
    for (int points : {0, -3}) {
        SCOPED_TRACE(points);
        // Showing the in-game screen again (a revive) hides a panel that was open.
        manager->OnShowView(Drovane::INGAME_VIEW);
        EXPECT_FALSE(panel->Owner().ActiveSelf());
        Open(points);
        EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
        ExpectButtons({false, false, false, false, false, false}, "at showing");
        EXPECT_FALSE(panel->singleShotSelectedPanel->Owner().ActiveSelf());
        EXPECT_FALSE(panel->doubleShotSelectedPanel->Owner().ActiveSelf());
        EXPECT_FALSE(panel->tripleShotSelectedPanel->Owner().ActiveSelf());
        // A disabled button ignores the press: nothing is spent.
        panel->upgradeFireRateButton->Click();
        panel->singleShotPanelButton->Click();
        scene.Tick();
        EXPECT_EQ(player->CurrentPoint(), points);
        EXPECT_EQ(panel->currentPointsText->Text(), "Points: " + std::to_string(points));
    }
    // Texts, gauges and levels at the start of a level.
    EXPECT_EQ(panel->singleShotPointText->Text(), "5 Points");
    EXPECT_EQ(panel->doubleShotPointText->Text(), "15 Points");
    EXPECT_EQ(panel->tripleShotPointText->Text(), "30 Points");
    EXPECT_EQ(panel->fireRatePointText->Text(), "5 Points");
    EXPECT_EQ(panel->firePowerPointText->Text(), "15 Points");
    EXPECT_EQ(panel->fireDistancePointText->Text(), "10 Points");
    for (auto* text : {&panel->fireRateLevelText, &panel->firePowerLevelText, &panel->fireDistanceLevelText})
        EXPECT_EQ((*text)->Text(), "Level: 1");
    EXPECT_FLOAT_EQ(panel->fireRateLevelSlider->FillAmount(), 1.0f / 50.0f);
    EXPECT_FLOAT_EQ(panel->firePowerLevelSlider->FillAmount(), 1.0f / 50.0f);
    EXPECT_FLOAT_EQ(panel->fireDistanceLevelSlider->FillAmount(), 13.0f / 160.0f);

    EXPECT_FALSE(tank->IsMoving());
    panel->closeButton->Click();
    EXPECT_FALSE(panel->Owner().ActiveSelf());
    ASSERT_TRUE(tank->IsMoving());
    const Drovane::TankParams& handed = tank->GetTankParams();
    EXPECT_EQ(handed.ShotAmount(), 0);
    EXPECT_EQ(handed.MovementSpeed(), 17);
    EXPECT_EQ(handed.SteeringSpeed(), 11);
    EXPECT_EQ(handed.FireRate(), 1);
    EXPECT_EQ(handed.FirePower(), 1);
    EXPECT_EQ(handed.FireDistance(), 13);
}

TEST_F(UpgradePanelTest, PointsExactlyAtAPriceAffordIt) {
    struct Case {
        int points;
        Affordable a;
    };
    const Case cases[] = {
        {4, {false, false, false, false, false, false}}, {5, {true, false, false, true, false, false}},
        {9, {true, false, false, true, false, false}},   {10, {true, false, false, true, false, true}},
        {14, {true, false, false, true, false, true}},   {15, {true, true, false, true, true, true}},
        {29, {true, true, false, true, true, true}},     {30, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Every showing starts a fresh purchase phase, whatever the last one left.
        Open(c.points);
        ExpectButtons(c.a, std::to_string(c.points) + " points");
    }
}

TEST_F(UpgradePanelTest, PurchasesSpendThePriceAndReevaluateOnlyWhatTheyShould) {
    Open(12);
    panel->upgradeFireRateButton->Click();
    EXPECT_EQ(player->CurrentPoint(), 7);
    EXPECT_EQ(DataManager::FireRateLevel(), 2);
    EXPECT_EQ(panel->fireRateLevelText->Text(), "Level: 2");
    EXPECT_FLOAT_EQ(panel->fireRateLevelSlider->FillAmount(), 2.0f / 50.0f);
    // The shot buttons keep the state of the showing (single was affordable with 12).
    ExpectButtons({true, false, false, true, false, false}, "after a fire-rate step");

    panel->singleShotPanelButton->Click();
    EXPECT_EQ(player->CurrentPoint(), 2);
    EXPECT_TRUE(panel->singleShotSelectedPanel->Owner().ActiveSelf());
    EXPECT_FALSE(panel->doubleShotSelectedPanel->Owner().ActiveSelf());
    ExpectButtons({false, false, false, false, false, false}, "after the shot choice");
    scene.Tick();
    EXPECT_EQ(panel->currentPointsText->Text(), "Points: 2");

    // Steps bought before the choice leave an affordable-at-showing shot pressable, and its full
    // price still comes off, below zero.
    Open(20);
    panel->upgradeFirePowerButton->Click();
    EXPECT_EQ(player->CurrentPoint(), 5);
    ExpectButtons({true, true, false, true, false, false}, "after a fire-power step");
    panel->doubleShotPanelButton->Click();
    EXPECT_EQ(player->CurrentPoint(), -10);
    scene.Tick();
    EXPECT_EQ(panel->currentPointsText->Text(), "Points: -10");
    panel->closeButton->Click();
    EXPECT_EQ(tank->GetTankParams().ShotAmount(), 2);
    EXPECT_EQ(tank->GetTankParams().FireRate(), 2);
    EXPECT_EQ(tank->GetTankParams().FirePower(), 2);
}

TEST_F(UpgradePanelTest, AStepAtItsMaximumStaysPressableAndChargesWithoutChangingAnything) {
    DataManager::SetFireRateLevel(50);      // 50 shots per second
    DataManager::SetFirePowerLevel(50);     // 50 damage
    DataManager::SetFireDistanceLevel(50);  // 13 + 3 · 49 = 160 units
    Open(100);
    ExpectButtons({true, true, true, true, true, true}, "at showing");
    EXPECT_FLOAT_EQ(panel->fireDistanceLevelSlider->FillAmount(), 1.0f);
    struct Case {
        platform::Ref<platform::UiButton>* button;
        platform::Ref<platform::UiLabel>* level;
        platform::Ref<platform::UiImage>* gauge;
        int pointsAfter;
    };
    const Case cases[] = {
        {&panel->upgradeFireRateButton, &panel->fireRateLevelText, &panel->fireRateLevelSlider, 95},
        {&panel->upgradeFirePowerButton, &panel->firePowerLevelText, &panel->firePowerLevelSlider, 80},
        {&panel->upgradeFireDistanceButton, &panel->fireDistanceLevelText, &panel->fireDistanceLevelSlider, 70}};
    for (const Case& c : cases) {
        (*c.button)->Click();
        EXPECT_EQ(player->CurrentPoint(), c.pointsAfter);
        EXPECT_EQ((*c.level)->Text(), "Level: 50");
        EXPECT_EQ((*c.gauge)->FillAmount(), 1.0f);
        EXPECT_TRUE((*c.button)->Interactable());
    }
    EXPECT_EQ(DataManager::CurrentFireRate(), 50);
    EXPECT_EQ(DataManager::CurrentFirePower(), 50);
    EXPECT_EQ(DataManager::CurrentFireDistance(), 160);
}

// 0.25 s is 16 frames of 1/64 s: the first step runs at the showing, one more each frame.
float Eased(int step) {
    const float u = static_cast<float>(step) / 16.0f;
    return u * (2.0f - u);
}

TEST_F(UpgradePanelTest, ArrowsBlinkToTransparentAndBackUntilThePanelCloses) {
    platform::UiImage& arrow = *panel->fireDistanceArrowImage;
    const glm::vec4 colour = arrow.color;
    ASSERT_GT(colour.a, 0.0f);
    Open(0);  // hidden arrows blink too, so a later purchase shows one mid-blink
    const auto eased = Eased;
    for (int step = 1; step <= 16; ++step) {
        ASSERT_NEAR(arrow.color.a, colour.a * (1.0f - eased(step)), 1e-5f) << step;
        EXPECT_EQ(glm::vec3(arrow.color), glm::vec3(colour));
        scene.Tick();
    }
    for (int step = 1; step <= 16; ++step) {
        ASSERT_NEAR(arrow.color.a, colour.a * eased(step), 1e-5f) << step;
        scene.Tick();
    }
    EXPECT_NEAR(arrow.color.a, colour.a * (1.0f - eased(1)), 1e-5f);
    panel->closeButton->Click();
    const float frozen = arrow.color.a;
    scene.Tick(5);
    EXPECT_EQ(arrow.color.a, frozen);
}

// The screens live for the whole app and the close button stops a blink part-way: every level's
// showing must still blink from the template's colour, not from where the last one stopped.
TEST_F(UpgradePanelTest, EveryShowingBlinksFromTheTemplateColourWhereverTheLastOneStopped) {
    const glm::vec4 rate = panel->fireRateArrowImage->color;
    const glm::vec4 power = panel->firePowerArrowImage->color;
    const glm::vec4 distance = panel->fireDistanceArrowImage->color;
    ASSERT_GT(distance.a, 0.0f);
    // Each showing closes at another point: on the way out, at the transparent end, on the way back,
    // right at the showing.
    int previous = -1;
    player->SetEnabled(false);  // with no course below it the character would fall and end the level
    for (const int closeAfter : {5, 15, 24, 0, 9}) {
        SCOPED_TRACE("the showing before closed " + std::to_string(previous) + " frames into its second blink");
        previous = closeAfter;
        Open(20);
        EXPECT_NEAR(panel->fireRateArrowImage->color.a, rate.a * (1.0f - Eased(1)), 1e-5f);
        EXPECT_NEAR(panel->firePowerArrowImage->color.a, power.a * (1.0f - Eased(1)), 1e-5f);
        EXPECT_NEAR(panel->fireDistanceArrowImage->color.a, distance.a * (1.0f - Eased(1)), 1e-5f);
        EXPECT_EQ(glm::vec3(panel->fireDistanceArrowImage->color), glm::vec3(distance));
        scene.Tick(15);
        EXPECT_NEAR(panel->fireDistanceArrowImage->color.a, distance.a * (1.0f - Eased(16)), 1e-5f) << "transparent";
        scene.Tick(16);
        EXPECT_NEAR(panel->fireDistanceArrowImage->color.a, distance.a * Eased(16), 1e-5f) << "back to full";
        scene.Tick(closeAfter);
        panel->closeButton->Click();
        scene.Tick(2);
    }
}

// The points line sits above the shot choices, clear of them and of the chosen one's marker, and
// the choices, each with its price, stay inside the panel.
TEST_F(UpgradePanelTest, ThePointsLineClearsTheShotChoicesInsideThePanel) {
    Open(50);
    const auto box = [](const platform::Component& c) { return c.Owner().GetComponent<platform::UiRect>()->ScreenRect(); };
    const auto overlap = [](const platform::UiBox& a, const platform::UiBox& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const auto inside = [](const platform::UiBox& inner, const platform::UiBox& outer) {
        return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
               inner.max.y <= outer.max.y;
    };
    const platform::UiBox points = box(*panel->currentPointsText);
    const platform::UiBox whole = box(*panel);
    EXPECT_TRUE(inside(points, whole));
    const platform::Component* choices[] = {
        panel->singleShotSelectedPanel.Get(), panel->doubleShotSelectedPanel.Get(), panel->tripleShotSelectedPanel.Get(),
        panel->singleShotPanelButton.Get(),   panel->doubleShotPanelButton.Get(),   panel->tripleShotPanelButton.Get(),
        panel->singleShotPointText.Get(),     panel->doubleShotPointText.Get(),     panel->tripleShotPointText.Get()};
    for (const platform::Component* choice : choices) {
        SCOPED_TRACE(choice->Owner().Name());
        EXPECT_FALSE(overlap(points, box(*choice)));
        EXPECT_TRUE(inside(box(*choice), whole));
    }
}

// One upgrade row as a player meets it: its button, gauge and level text, the stat it raises, its
// price, and its gauge at level 1 and level 2.
TEST_F(UpgradePanelTest, CaptionsReadAsWordsNotElementNames) {
    Open(0);
    std::vector<platform::UiLabel*> labels;
    scene.engine.FindObjectsOfType(labels);
    std::vector<std::string> texts;
    for (const platform::UiLabel* label : labels) texts.emplace_back(label->Text());
    for (const char* caption : {"Single shot", "Double shot", "Triple shot", "Fire rate", "Fire power", "Fire distance"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), caption), 1) << caption;
    for (const char* name : {"SingleShot", "DoubleShot", "TripleShot", "FireRate", "FirePower", "FireDistance"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), name), 0) << name;
}

struct UpgradeRowCase {
    const char* name;
    platform::Ref<platform::UiButton> UpgradePanelController::*button;
    platform::Ref<platform::UiImage> UpgradePanelController::*gauge;
    platform::Ref<platform::UiLabel> UpgradePanelController::*levelText;
    int (*level)();
    int price;
    float fillAtStart;
    float fillAfterOneStep;
};

const UpgradeRowCase kUpgradeRows[] = {
    {"FireRate", &UpgradePanelController::upgradeFireRateButton, &UpgradePanelController::fireRateLevelSlider,
     &UpgradePanelController::fireRateLevelText, DataManager::FireRateLevel, 5, 1.0f / 50.0f, 2.0f / 50.0f},
    {"FirePower", &UpgradePanelController::upgradeFirePowerButton, &UpgradePanelController::firePowerLevelSlider,
     &UpgradePanelController::firePowerLevelText, DataManager::FirePowerLevel, 15, 1.0f / 50.0f, 2.0f / 50.0f},
    {"FireDistance", &UpgradePanelController::upgradeFireDistanceButton,
     &UpgradePanelController::fireDistanceLevelSlider, &UpgradePanelController::fireDistanceLevelText,
     DataManager::FireDistanceLevel, 10, 13.0f / 160.0f, 16.0f / 160.0f},
};

void PrintTo(const UpgradeRowCase& row, std::ostream* os) { *os << row.name; }

class UpgradeRowTest : public UpgradePanelTest, public ::testing::WithParamInterface<UpgradeRowCase> {};

// The three buttons share one purchase body; each must reach its own stat, price, gauge and text.
TEST_P(UpgradeRowTest, AStepChargesItsOwnPriceAndMovesOnlyItsOwnRow) {
    const UpgradeRowCase& row = GetParam();
    Open(100);
    (panel->*row.button)->Click();
    EXPECT_EQ(player->CurrentPoint(), 100 - row.price);
    EXPECT_EQ(row.level(), 2);
    EXPECT_EQ((panel->*row.levelText)->Text(), "Level: 2");
    EXPECT_FLOAT_EQ((panel->*row.gauge)->FillAmount(), row.fillAfterOneStep);
    for (const UpgradeRowCase& other : kUpgradeRows) {
        if (std::string(other.name) == row.name) continue;
        SCOPED_TRACE(other.name);
        EXPECT_EQ(other.level(), 1);
        EXPECT_EQ((panel->*other.levelText)->Text(), "Level: 1");
        EXPECT_FLOAT_EQ((panel->*other.gauge)->FillAmount(), other.fillAtStart);
    }
}

INSTANTIATE_TEST_SUITE_P(EachRow, UpgradeRowTest, ::testing::ValuesIn(kUpgradeRows),
                         [](const ::testing::TestParamInfo<UpgradeRowCase>& p) { return p.param.name; });

}  // namespace
