// A shipped wall's burst: its bricks land on the road they stood on and fall asleep there, costing no more steps.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ProceduralMeshes.h"
#include "core/WallParams.h"
#include "platform/physics/Rigidbody.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

class BrickBurst : public kxplay::PlayScene {};

TEST_F(BrickBurst, BricksThatStayOverTheRoadComeToRestOnItAndSleep) {
    Load();
    Drovane::TankPoolManager* pool = Drovane::TankPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    // Far beyond the course, so only the road is under it.
    const glm::vec3 at{0.0f, 0.0f, 900.0f};
    glm::vec3 placed;
    Drovane::WallParams plan;
    plan.SetWallHealthAmount(1);
    ASSERT_TRUE(pool->PlaceWall(plan, at, placed));
    Drovane::WallController* wall = nullptr;
    for (const auto& ref : pool->listWallController)
        if (ref.Get() && ref->Owner().ActiveInHierarchy()) wall = ref.Get();
    ASSERT_NE(wall, nullptr);
    wall->TakeDamage(1);
    // Blown up from the wall itself (no tank behind it), the highest bricks are back down after 13 s.
    Ticks(60 * 20);

    const float roadTop = Drovane::kTileTop - 0.02f;
    int onRoad = 0;
    for (const auto& ref : wall->brickRigidbodies) {
        const platform::Rigidbody* brick = ref.Get();
        ASSERT_NE(brick, nullptr);
        const glm::vec3 p = brick->transform().Position();
        const bool overRoad = std::abs(p.x) < 7.0f && p.z > at.z - 8.0f && p.z < at.z + 22.0f;
        if (!overRoad) continue;
        // Never through the surface: a brick over the road lies on it (half its thinnest side above), asleep.
        EXPECT_GT(p.y, roadTop + 0.4f) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_TRUE(brick->IsSleeping()) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
        ++onRoad;
    }
    EXPECT_GE(onRoad, 2) << "a burst leaves some of its bricks on the road";
}

}  // namespace
