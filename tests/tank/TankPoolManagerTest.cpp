// The tank phase's pools: bullets and walls reused oldest-first, items by kind, walls found by their root.
#include "tank/TankPoolManager.h"

#include <gtest/gtest.h>

#include "tests/tank/TankTestSupport.h"

namespace {

using Drovane::ItemController;
using Drovane::ItemType;
using Drovane::TankPoolManager;

TEST(TankPoolManagerTest, ItemsAreHandedOutByKind) {
    tanktest::TankScene scene;
    TankPoolManager& pool = *scene.pool;
    ItemController* coin = pool.GetItemController(ItemType::COIN);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetItemType(), ItemType::COIN);
    EXPECT_FALSE(coin->Owner().ActiveSelf());
    EXPECT_EQ(coin->transform().Position(), glm::vec3(0.0f));

    // Only a free coin exists: a magnet request clones a magnet and leaves the coin alone.
    ItemController* magnet = pool.GetItemController(ItemType::MAGNET);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->GetItemType(), ItemType::MAGNET);
    EXPECT_NE(magnet, coin);
    EXPECT_FALSE(coin->Owner().ActiveSelf());
    ASSERT_EQ(pool.listItemController.size(), 2u);

    // Free ones of the asked kind are reused; a busy one is not.
    EXPECT_EQ(pool.GetItemController(ItemType::COIN), coin);
    coin->Owner().SetActive(true);
    ItemController* second = pool.GetItemController(ItemType::COIN);
    EXPECT_NE(second, coin);
    EXPECT_EQ(second->GetItemType(), ItemType::COIN);
    EXPECT_EQ(pool.GetItemController(ItemType::MAGNET), magnet);
    EXPECT_EQ(pool.listItemController.size(), 3u);

    // A kind without a template gives nothing and clones nothing.
    pool.itemControllerTemplates.pop_back();  // the coin template
    coin->Owner().SetActive(true);
    second->Owner().SetActive(true);
    EXPECT_EQ(pool.GetItemController(ItemType::COIN), nullptr);
    EXPECT_EQ(pool.listItemController.size(), 3u);
}

TEST(TankPoolManagerTest, BulletsAndWallsAreReusedOldestFirstAndWallsAreFoundByTheirOwnObject) {
    tanktest::TankScene scene;
    TankPoolManager& pool = *scene.pool;
    Drovane::BulletController* b1 = pool.GetBulletController();
    b1->Owner().SetActive(true);
    Drovane::BulletController* b2 = pool.GetBulletController();
    b2->Owner().SetActive(true);
    Drovane::BulletController* b3 = pool.GetBulletController();
    b3->Owner().SetActive(true);
    EXPECT_NE(b1, b2);
    b1->Owner().SetActive(false);
    b3->Owner().SetActive(false);
    EXPECT_EQ(pool.GetBulletController(), b1);
    EXPECT_EQ(pool.listBulletController.size(), 3u);

    Drovane::WallController* w1 = pool.GetWallController();
    w1->Owner().SetActive(true);
    Drovane::WallController* w2 = pool.GetWallController();
    EXPECT_NE(w1, w2);
    EXPECT_EQ(pool.listWallController.size(), 2u);
    // Busy or free, a wall is found by its own root object; its children and strangers are not walls.
    EXPECT_EQ(pool.FindWallController(&w1->Owner()), w1);
    EXPECT_EQ(pool.FindWallController(&w2->Owner()), w2);
    EXPECT_EQ(pool.FindWallController(&w1->wallCollider->Owner()), nullptr);
    EXPECT_EQ(pool.FindWallController(&b1->Owner()), nullptr);
    EXPECT_EQ(pool.FindWallController(nullptr), nullptr);
}

// Walls planned for a level: an empty one, one with a magnet and two coins, one asking for more coins
// than it has item points (three). Reserved at the build, placing all of them clones nothing.
TEST(TankPoolManagerTest, ReservingForThePlannedWallsLetsPlacingThemCloneNothing) {
    tanktest::TankScene scene;
    TankPoolManager& pool = *scene.pool;
    std::vector<Drovane::WallParams> plans(3);
    plans[0].SetEmptyWall(true);
    for (Drovane::WallParams& plan : plans) plan.SetWallHealthAmount(5);
    plans[1].SetMagnetItemFrequency(1.0f);
    plans[1].SetCoinItemAmount(2);
    plans[2].SetCoinItemAmount(10);
    pool.ReserveFor(plans);
    const size_t objects = scene.engine.ObjectCount();
    EXPECT_EQ(pool.listWallController.size(), 3u);
    EXPECT_EQ(pool.listItemController.size(), 6u) << "one magnet, two coins and three coins";

    glm::vec3 at(0.0f, 0.0f, 50.0f);
    for (const Drovane::WallParams& plan : plans) {
        ASSERT_TRUE(pool.PlaceWall(plan, at, at));
        at.z += 30.0f;
    }
    int shown = 0;
    for (const auto& item : pool.listItemController) shown += item->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 6) << "every reserved item is placed";
    EXPECT_EQ(scene.engine.ObjectCount(), objects) << "nothing was cloned while placing";

    // A second reserve for the same plans finds everything in place.
    pool.ReserveFor(plans);
    EXPECT_EQ(scene.engine.ObjectCount(), objects);
}

}  // namespace
