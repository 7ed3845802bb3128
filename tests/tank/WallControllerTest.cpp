// Walls: health and bar under bullets, the empty wall, item placement draws, and the brick burst.
#include "tank/WallController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Random.h"
#include "tests/tank/TankTestSupport.h"

namespace {

using Drovane::ItemController;
using Drovane::ItemType;
using Drovane::WallController;

TEST(WallControllerTest, TenBulletsOfDamageOneDestroyAWallOfHealthTen) {
    tanktest::TankScene scene;
    WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, 10);
    platform::UiImage* bar = wall->healthSlider.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(wall->maxHealth, 10);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_TRUE(wall->wallCollider->Enabled());
    EXPECT_TRUE(wall->canvasTrans->ActiveSelf());

    for (int shot = 1; shot <= 10; ++shot) {
        Drovane::BulletController* bullet = scene.Fire({0.0f, 0.0f, 20.0f}, 1, 15);
        scene.Tick(10);
        ASSERT_FALSE(bullet->Owner().ActiveSelf()) << "shot " << shot;
        EXPECT_EQ(wall->currentHealth, 10 - shot);
        EXPECT_FLOAT_EQ(bar->FillAmount(), static_cast<float>(10 - shot) / 10.0f) << "shot " << shot;
    }
    // One bullet at a time: the pool handed the same one out again and again.
    EXPECT_EQ(scene.pool->listBulletController.size(), 1u);
    std::vector<std::string> sounds(9, "bulletExplode");
    sounds.push_back("wallExplode");
    EXPECT_EQ(scene.OneShots(), sounds);

    // Destroyed: bar hidden, collider off, bricks handed to physics; a further hit changes nothing.
    EXPECT_FALSE(wall->canvasTrans->ActiveSelf());
    EXPECT_FALSE(wall->wallCollider->Enabled());
    for (const auto& brick : wall->brickRigidbodies) EXPECT_FALSE(brick->IsKinematic());
    wall->TakeDamage(1);
    EXPECT_EQ(wall->currentHealth, 0);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_EQ(scene.OneShots().size(), 10u);
}

TEST(WallControllerTest, DamageClampsAtZeroAndOnlyTheKillingHitExplodes) {
    struct Case {
        int health, damage, left;
        const char* sound;
    };
    for (const Case c : {Case{2, 3, 0, "wallExplode"}, Case{5, 2, 3, "bulletExplode"}, Case{4, 4, 0, "wallExplode"},
                         Case{1, 2147483647, 0, "wallExplode"}}) {
        tanktest::TankScene scene;
        WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, c.health);
        wall->TakeDamage(c.damage);
        EXPECT_EQ(wall->currentHealth, c.left) << c.health << " - " << c.damage;
        EXPECT_EQ(wall->wallCollider->Enabled(), c.left != 0);
        EXPECT_EQ(scene.OneShots(), std::vector<std::string>{c.sound});
    }
}

TEST(WallControllerTest, AnEmptyWallHasNoColliderBarBricksOrItemsAndDrawsNothing) {
    tanktest::TankScene scene;
    platform::ScriptedRandom draws;
    scene.engine.SetRandomSource(&draws);
    WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, 10, 3, 1.0f, /*empty=*/true);
    EXPECT_FALSE(wall->wallCollider->Enabled());
    EXPECT_FALSE(wall->canvasTrans->ActiveSelf());
    for (const auto& brick : wall->brickRigidbodies) EXPECT_FALSE(brick->Owner().ActiveSelf());
    EXPECT_TRUE(scene.pool->listItemController.empty());
    EXPECT_EQ(draws.DrawCount(), 0u);
}

// The live item standing on each item point (nullptr where none does); two on one point fail the test.
std::vector<ItemController*> ItemsOnPoints(tanktest::TankScene& scene, WallController* wall) {
    std::vector<ItemController*> on(wall->itemPointTrans.size(), nullptr);
    for (const auto& ref : scene.pool->listItemController) {
        ItemController* item = ref.Get();
        if (!item->Owner().ActiveSelf()) continue;
        for (size_t i = 0; i < on.size(); ++i)
            if (glm::distance(item->transform().Position(), wall->itemPointTrans[i]->transform().Position()) < 1e-5f) {
                EXPECT_EQ(on[i], nullptr) << "two items on point " << i;
                on[i] = item;
            }
    }
    return on;
}

TEST(WallControllerTest, MagnetAndCoinsTakeDistinctItemPointsRedrawingUsedOnes) {
    tanktest::TankScene scene;
    platform::ScriptedRandom draws;
    // Magnet chance 1, five coins asked for, three points: the magnet and two coins, then it stops.
    draws.ExpectValue(0.5f).ExpectInt(0, 3, 1);                      // magnet on point 1
    draws.ExpectInt(0, 3, 1).ExpectInt(0, 3, 2);                     // first coin: 1 is taken, so 2
    draws.ExpectInt(0, 3, 2).ExpectInt(0, 3, 1).ExpectInt(0, 3, 0);  // second coin: 2 and 1 taken, so 0
    scene.engine.SetRandomSource(&draws);
    WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, 10, 5, 1.0f);
    scene.engine.SetRandomSource(nullptr);
    EXPECT_TRUE(draws.Failures().empty()) << draws.Failures().front();
    EXPECT_EQ(draws.Remaining(), 0u);
    EXPECT_EQ(draws.DrawCount(), 7u);

    const std::vector<ItemController*> on = ItemsOnPoints(scene, wall);
    ASSERT_NE(on[0], nullptr);
    ASSERT_NE(on[1], nullptr);
    ASSERT_NE(on[2], nullptr);
    EXPECT_EQ(on[1]->GetItemType(), ItemType::MAGNET);
    EXPECT_EQ(on[2]->GetItemType(), ItemType::COIN);
    EXPECT_EQ(on[0]->GetItemType(), ItemType::COIN);
    EXPECT_EQ(scene.pool->listItemController.size(), 3u);
    // Placed at the points, not attached to the wall.
    for (ItemController* item : on) EXPECT_EQ(item->transform().Parent(), nullptr);
}

TEST(WallControllerTest, TheMagnetComesWhenTheDrawIsAtMostItsFrequency) {
    struct Case {
        float frequency, value;
        bool magnet;
    };
    for (const Case c : {Case{1.0f, 1.0f, true}, Case{0.0f, 0.0f, true}, Case{0.0f, 0.00001f, false},
                         Case{0.5f, 0.5f, true}, Case{0.5f, 0.51f, false}}) {
        tanktest::TankScene scene;
        platform::ScriptedRandom draws;
        draws.ExpectValue(c.value);
        if (c.magnet) draws.ExpectInt(0, 3, 2);
        scene.engine.SetRandomSource(&draws);
        WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, 10, 0, c.frequency);
        scene.engine.SetRandomSource(nullptr);
        EXPECT_TRUE(draws.Failures().empty()) << c.frequency << " " << c.value;
        EXPECT_EQ(draws.Remaining(), 0u);
        const std::vector<ItemController*> on = ItemsOnPoints(scene, wall);
        EXPECT_EQ(on[2] != nullptr, c.magnet) << c.frequency << " " << c.value;
        EXPECT_EQ(scene.pool->listItemController.size(), c.magnet ? 1u : 0u);
    }
}

// The burst comes from the first bottom brick whose backward ray meets the tank, else from the wall.
TEST(WallControllerTest, BricksBurstFromTheBottomBrickThatFacesTheTank) {
    for (const bool tankBehindRightBrick : {false, true}) {
        tanktest::TankScene scene;
        WallController* wall = scene.PlaceWall({0.0f, 0.0f, 30.0f}, 1);
        if (tankBehindRightBrick) scene.PlayerBody({2.0f, 0.0f, 15.0f});
        wall->TakeDamage(1);
        // Non-kinematic at once; the force comes in the step after the next physics step.
        for (const auto& brick : wall->brickRigidbodies) EXPECT_FALSE(brick->IsKinematic());
        scene.Tick(5);
        platform::Rigidbody* left = wall->brickRigidbodies[0].Get();
        platform::Rigidbody* right = wall->brickRigidbodies[2].Get();
        // The left brick always flies outwards, away from the origin on its right.
        EXPECT_LT(left->Velocity().x, -1.0f) << tankBehindRightBrick;
        if (tankBehindRightBrick) {
            // Centred on the right brick itself: the blast lifts it straight up.
            EXPECT_NEAR(right->Velocity().x, 0.0f, 1e-3f);
            EXPECT_GT(right->Velocity().y, 10.0f);
        } else {
            EXPECT_GT(right->Velocity().x, 1.0f);
        }
    }
}

}  // namespace
