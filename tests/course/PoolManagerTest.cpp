// Pool reuse: the oldest switched-off instance wins, clones only when nothing of the kind is free.
#include "course/PoolManager.h"

#include <gtest/gtest.h>

#include "tests/course/CourseTestSupport.h"

namespace {

using Drovane::GroundController;
using Drovane::ObstacleController;
using Drovane::PoolManager;

TEST(PoolManagerTest, ReuseFollowsTheOldestFreeInstanceAndClonesOnlyWhenNoneIsFree) {
    coursetest::CourseScene scene;
    PoolManager& pool = *scene.pool;

    // First request: a switched-off clone at the origin, unparented, and the list holds it.
    GroundController* first = pool.GetGroundController();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->transform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(first->transform().Parent(), nullptr);
    EXPECT_FALSE(first->Owner().IsTemplate());
    ASSERT_EQ(pool.listGroundController.size(), 1u);

    // Asking again without switching the first one on hands out the same one: it is still free.
    EXPECT_EQ(pool.GetGroundController(), first);
    // Once in use, the next request is a different instance.
    first->Owner().SetActive(true);
    GroundController* second = pool.GetGroundController();
    second->Owner().SetActive(true);
    GroundController* third = pool.GetGroundController();
    third->Owner().SetActive(true);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    ASSERT_EQ(pool.listGroundController.size(), 3u);

    // Instances 1 and 3 switched off: 1 comes back first, then 3 once 1 is busy again; nothing is cloned.
    first->transform().SetPosition({3.0f, 1.0f, 40.0f});
    first->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    first->transform().SetParent(&scene.engine.CreateObject("Holder")->transform(), true);
    first->Owner().SetActive(false);
    third->Owner().SetActive(false);
    GroundController* reused = pool.GetGroundController();
    EXPECT_EQ(reused, first);
    // It comes back exactly as its last use left it.
    EXPECT_NEAR(glm::distance(reused->transform().Position(), glm::vec3(3.0f, 1.0f, 40.0f)), 0.0f, 1e-5f);
    EXPECT_NE(reused->transform().Parent(), nullptr);
    EXPECT_NEAR(reused->transform().EulerAngles().y, 90.0f, 1e-3f);
    reused->Owner().SetActive(true);
    EXPECT_EQ(pool.GetGroundController(), third);
    EXPECT_EQ(pool.listGroundController.size(), 3u);
}

TEST(PoolManagerTest, AnInstanceUnderASwitchedOffParentIsNotFree) {
    coursetest::CourseScene scene;
    GroundController* tile = scene.PlaceTile({0, 0, 0});
    tile->CreatePoint(3);
    Drovane::PointController* point = tile->pointController.Get();
    ASSERT_NE(point, nullptr);
    tile->Owner().SetActive(false);  // the pickup's own flag stays on
    ASSERT_TRUE(point->Owner().ActiveSelf());
    ASSERT_FALSE(point->Owner().ActiveInHierarchy());

    Drovane::PointController* next = scene.pool->GetPointController();
    EXPECT_NE(next, point);
    EXPECT_EQ(scene.pool->listPointController.size(), 2u);
}

TEST(PoolManagerTest, ObstaclesAreHandedOutByKind) {
    coursetest::CourseScene scene;
    PoolManager& pool = *scene.pool;
    ObstacleController* spike = pool.GetObstacleController(Drovane::SPIKE_OBSTACLE);
    ASSERT_NE(spike, nullptr);
    EXPECT_NE(dynamic_cast<Drovane::SpikeObstacleController*>(spike), nullptr);

    // Only a free spike exists: a saw request clones a saw and leaves the spike alone.
    ObstacleController* saw = pool.GetObstacleController(Drovane::SAW_OBSTACLE);
    ASSERT_NE(saw, nullptr);
    EXPECT_NE(saw, spike);
    EXPECT_EQ(saw->GetObstacleType(), Drovane::SAW_OBSTACLE);
    EXPECT_FALSE(saw->Owner().ActiveSelf());
    EXPECT_EQ(pool.listObstacleController.size(), 2u);
    // The saw's blade came along with it, remapped to the clone's own child.
    auto* sawKind = dynamic_cast<Drovane::SawObstacleController*>(saw);
    ASSERT_NE(sawKind, nullptr);
    ASSERT_NE(sawKind->sawObjectTrans.Get(), nullptr);
    EXPECT_EQ(sawKind->sawObjectTrans->transform().Parent(), &saw->transform());

    EXPECT_EQ(pool.GetObstacleController(Drovane::SPIKE_OBSTACLE), spike);
    EXPECT_EQ(pool.GetObstacleController(Drovane::SAW_OBSTACLE), saw);
    EXPECT_EQ(pool.listObstacleController.size(), 2u);
}

TEST(PoolManagerTest, AKindWithoutATemplateGivesNone) {
    coursetest::CourseScene scene(1.0f / 64.0f, /*withObstacles=*/false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene.pool->GetObstacleController(Drovane::FIRE_OBSTACLE), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("obstacle"), std::string::npos);
    EXPECT_TRUE(scene.pool->listObstacleController.empty());

    // A tile asked for such an obstacle carries on without one.
    GroundController* tile = scene.PlaceTile({0, 0, 0});
    Drovane::ObstacleConfiguration fire;
    fire.obstacleType = Drovane::FIRE_OBSTACLE;
    testing::internal::CaptureStderr();
    tile->CreateObstacle(fire);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(tile->Owner().ActiveSelf());
}

TEST(PoolManagerTest, FindGroundControllerMatchesTheTileObjectOnly) {
    coursetest::CourseScene scene;
    GroundController* a = scene.PlaceTile({0, 0, 0});
    GroundController* b = scene.PlaceTile({4, 0, 0});
    b->CreatePoint(1);
    b->Owner().SetActive(false);

    EXPECT_EQ(scene.pool->FindGroundController(&a->Owner()), a);
    EXPECT_EQ(scene.pool->FindGroundController(&b->Owner()), b);  // a switched-off tile is still found
    EXPECT_EQ(scene.pool->FindGroundController(&b->pointController->Owner()), nullptr);  // its child is not
    EXPECT_EQ(scene.pool->FindGroundController(scene.engine.CreateObject("Stranger")), nullptr);
    EXPECT_EQ(scene.pool->FindGroundController(nullptr), nullptr);
}

TEST(PoolManagerTest, ASecondPoolReplacesTheFirst) {
    coursetest::CourseScene scene;
    PoolManager* first = scene.pool;
    platform::ObjectRef firstObject(&first->Owner());
    PoolManager* second = scene.engine.CreateObject("Pool 2")->AddComponent<PoolManager>();
    EXPECT_FALSE(firstObject.IsValid());
    EXPECT_EQ(PoolManager::Instance(), second);
    scene.engine.Destroy(&second->Owner());
    EXPECT_EQ(PoolManager::Instance(), nullptr);
}

}  // namespace
