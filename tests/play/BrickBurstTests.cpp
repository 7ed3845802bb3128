// A shipped wall's burst: its bricks land on the road they stood on and fall asleep there, costing no more steps;
// those blown off it are left where they fell once out of sight, no longer stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "content/ProceduralMeshes.h"
#include "core/WallParams.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "presentation/DebrisFreeze.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"

namespace {

class BrickBurst : public kxplay::PlayScene {
protected:
    // A wall of the shipped template placed at `at` and burst by its one hit.
    Drovane::WallController* BurstWall(const glm::vec3& at) {
        Drovane::TankPoolManager* pool = Drovane::TankPoolManager::Instance();
        if (!pool) return nullptr;
        glm::vec3 placed;
        Drovane::WallParams plan;
        plan.SetWallHealthAmount(1);
        if (!pool->PlaceWall(plan, at, placed)) return nullptr;
        Drovane::WallController* wall = nullptr;
        for (const auto& ref : pool->listWallController)
            if (ref.Get() && ref->Owner().ActiveInHierarchy()) wall = ref.Get();
        if (wall) wall->TakeDamage(1);
        return wall;
    }
};

TEST_F(BrickBurst, BricksThatStayOverTheRoadComeToRestOnItAndSleep) {
    Load();
    // Far beyond the course, so only the road is under it.
    const glm::vec3 at{0.0f, 0.0f, 900.0f};
    Drovane::WallController* wall = BurstWall(at);
    ASSERT_NE(wall, nullptr);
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
        EXPECT_FALSE(brick->IsFrozen()) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
        ++onRoad;
    }
    EXPECT_GE(onRoad, 2) << "a burst leaves some of its bricks on the road";
}

// Behind the camera, so every brick that falls off the road is out of sight at once once below it.
TEST_F(BrickBurst, BricksBlownOffTheRoadAreLeftWhereTheyFellOnceOutOfSightAndNoLongerStepped) {
    Load();
    const glm::vec3 at{0.0f, 0.0f, -300.0f};
    Drovane::WallController* wall = BurstWall(at);
    ASSERT_NE(wall, nullptr);
    Ticks(60 * 20);

    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float roadTop = Drovane::kTileTop - 0.02f;
    std::vector<std::pair<const platform::Rigidbody*, glm::vec3>> frozen;
    for (const auto& ref : wall->brickRigidbodies) {
        const platform::Rigidbody* brick = ref.Get();
        ASSERT_NE(brick, nullptr);
        const glm::vec3 p = brick->transform().Position();
        if (!brick->IsFrozen()) {
            // Twenty seconds on, a brick not frozen is one that came to rest on the road.
            EXPECT_GT(p.y, roadTop) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_TRUE(brick->IsSleeping()) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
            continue;
        }
        EXPECT_LT(p.y, roadTop - 3.0f) << "frozen only well under the road";
        EXPECT_TRUE(Drovane::DebrisFreeze::OutOfView(*camera, p))
            << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
        // Frozen soon after it left the road, not a long fall later.
        EXPECT_GT(p.y, -60.0f) << "brick at (" << p.x << ", " << p.y << ", " << p.z << ")";
        frozen.emplace_back(brick, p);
    }
    EXPECT_GE(frozen.size(), 2u) << "a burst throws some of its bricks off the road";
    Ticks(60 * 5);
    for (const auto& [brick, p] : frozen) {
        EXPECT_EQ(brick->transform().Position(), p) << "left where it fell";
        EXPECT_TRUE(brick->IsSleeping());
    }
}

}  // namespace
