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

}  // namespace
