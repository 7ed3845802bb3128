// Items: spin, pick-up by touch, the left-behind clean-up, and the magnet's pull within 50 units flat.
#include "tank/ItemController.h"

#include <gtest/gtest.h>

#include "platform/Random.h"
#include "tests/tank/TankTestSupport.h"

namespace {

using Drovane::ItemController;
using Drovane::ItemType;

TEST(ItemControllerTest, TouchingCollectsEveryItemInTheSameFrame) {
    tanktest::TankScene scene;
    Drovane::PlayerController* player = scene.StartPlaying({0.0f, 0.0f, 0.0f});
    Drovane::TankController* tank = Drovane::TankController::Instance();
    scene.PlayerBody({0.0f, 0.0f, 40.0f});
    platform::GameObject* holder = scene.engine.CreateObject("Holder");
    ItemController* a = scene.PlaceItem(ItemType::COIN, {0.0f, 0.0f, 40.5f});
    ItemController* b = scene.PlaceItem(ItemType::COIN, {0.5f, 0.0f, 39.5f});
    ItemController* magnet = scene.PlaceItem(ItemType::MAGNET, {-0.5f, 0.0f, 40.0f});
    ItemController* away = scene.PlaceItem(ItemType::COIN, {5.0f, 0.0f, 40.0f});
    a->transform().SetParent(&holder->transform());
    platform::ScriptedRandom draws;
    for (int i = 0; i < 4; ++i) draws.ExpectFloat(150.0f, 350.0f, 200.0f);
    scene.engine.SetRandomSource(&draws);
    const int before = scene.coins->CollectedCoins();
    scene.Tick();
    scene.engine.SetRandomSource(nullptr);
    EXPECT_TRUE(draws.Failures().empty());
    EXPECT_EQ(draws.Remaining(), 0u);

    EXPECT_EQ(scene.coins->CollectedCoins(), before + 2);
    EXPECT_TRUE(tank->IsActiveMagnetMode());
    for (ItemController* item : {a, b, magnet}) {
        EXPECT_FALSE(item->Owner().ActiveSelf());
        EXPECT_EQ(item->transform().Parent(), nullptr);
    }
    EXPECT_EQ(scene.OneShots(), (std::vector<std::string>{"collectCoinItem", "collectCoinItem", "enableMagnetMode"}));
    // The untouched coin spun by 200 degrees per second for one frame.
    EXPECT_TRUE(away->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(away->rotatingSpeed, 200.0f);
    EXPECT_NEAR(away->transform().EulerAngles().y, 200.0f * scene.Dt(), 1e-3f);

    // Left more than 15 behind the living character: switched off without being collected.
    player->transform().SetPosition({0.0f, 0.0f, 55.5f});
    scene.Tick();
    EXPECT_FALSE(away->Owner().ActiveSelf());
    EXPECT_EQ(scene.coins->CollectedCoins(), before + 2);
}

TEST(ItemControllerTest, MagnetModePullsCoinsWithinFiftyUnitsFlat) {
    tanktest::TankScene scene;
    Drovane::PlayerController* player = scene.StartPlaying({0.0f, 0.0f, 0.0f});
    scene.PlayerBody({0.0f, 0.0f, 0.0f});
    ItemController* atEdge = scene.PlaceItem(ItemType::COIN, {30.0f, 7.0f, 40.0f});    // 50 flat, higher up
    ItemController* beyond = scene.PlaceItem(ItemType::COIN, {-30.0f, 0.0f, 40.01f});  // just over 50
    ItemController* above = scene.PlaceItem(ItemType::COIN, {0.0f, 10.0f, 0.0f});      // flat distance 0
    scene.Tick(3);  // first frames: spin drawn, watching begins; magnet mode still off
    const glm::vec3 edgeStart = atEdge->transform().Position();
    ASSERT_EQ(edgeStart, glm::vec3(30.0f, 7.0f, 40.0f));

    Drovane::TankController::Instance()->ActiveMagnetMode();
    scene.Tick(2);
    // The coin at exactly 50 flies straight at the character, 100 units per second in full 3D.
    const glm::vec3 moved = atEdge->transform().Position();
    EXPECT_LT(glm::length(moved), glm::length(edgeStart) - 100.0f * scene.Dt() * 0.99f);
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(moved), glm::normalize(edgeStart))), 0.0f, 1e-4f);
    EXPECT_EQ(beyond->transform().Position(), glm::vec3(-30.0f, 0.0f, 40.01f));
    EXPECT_EQ(above->transform().Position(), glm::vec3(0.0f, 10.0f, 0.0f));

    // It arrives and is collected by the pick-up test.
    const int before = scene.coins->CollectedCoins();
    for (int i = 0; i < 60 && atEdge->Owner().ActiveSelf(); ++i) scene.Tick();
    EXPECT_FALSE(atEdge->Owner().ActiveSelf());
    EXPECT_EQ(scene.coins->CollectedCoins(), before + 1);

    // The far coin starts once the character comes within reach.
    EXPECT_EQ(beyond->transform().Position(), glm::vec3(-30.0f, 0.0f, 40.01f));
    // Only a flat distance of exactly 0 held the coin above: one unit aside, it flies too.
    player->transform().SetPosition({0.0f, 0.0f, 1.0f});
    scene.Tick(2);
    EXPECT_NE(beyond->transform().Position(), glm::vec3(-30.0f, 0.0f, 40.01f));
    EXPECT_NE(above->transform().Position(), glm::vec3(0.0f, 10.0f, 0.0f));
}

}  // namespace
