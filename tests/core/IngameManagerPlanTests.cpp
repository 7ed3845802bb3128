// The course plan: its draws in their fixed order, and the shapes of small courses.
#include <gtest/gtest.h>

#include "core/IngameManager.h"
#include "platform/Random.h"
#include "platform/scene/Engine.h"

using namespace Drovane;

namespace {

// Scripts each random draw PlanCourse makes, as bounds plus the value to return, then checks the
// records built from those values. The upper bound is exclusive, so 4 to 5 platforms can only give
// 4 and 2 to 3 walls only 2. Adding, removing or moving a draw in PlanCourse breaks the script.
TEST(CoursePlan, DrawsInTheLevelsFixedOrderWithHalfOpenRanges) {
    platform::Engine engine;
    platform::ScriptedRandom script;
    LevelConfiguration c;
    c.minLevel = 1;
    c.maxLevel = 2;
    c.minPlatformAmount = 4;
    c.maxPlatformAmount = 5;
    c.minWallAmount = 2;
    c.maxWallAmount = 3;
    script
        .ExpectInt(55, 60, 57)  // jumping points (the maximum is declared first, drawn second)
        .ExpectInt(4, 5, 4);    // platforms
    // Each platform takes its deviation and then its tile count before the next platform draws:
    // deviations -2, -1, 0, 1 and tiles 2, 3, 2, 3.
    for (int i = 0; i < 4; ++i) script.ExpectInt(-5, 5, i - 2).ExpectInt(2, 4, 2 + i % 2);  // deviation, tiles
    script.ExpectInt(2, 3, 2);                                                              // walls
    for (int i = 0; i < 2; ++i) script.ExpectInt(10, 20, 11 + i).ExpectInt(1, 3, 1);        // health, coins
    engine.SetRandomSource(&script);

    PlayerParams player;
    std::vector<PlatformParams> platforms;
    std::vector<WallParams> walls;
    IngameManager::PlanCourse(c, player, platforms, walls);
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    EXPECT_EQ(script.Remaining(), 0u);

    EXPECT_EQ(player.PlayerJumpingPoints(), 57);
    ASSERT_EQ(platforms.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(platforms[i].IsEmptyPlatform(), i <= 2);
        EXPECT_EQ(platforms[i].IsLastPlatform(), i == 3);
        EXPECT_EQ(platforms[i].HorizontalDeviation(), static_cast<int>(i) - 2);
        EXPECT_EQ(platforms[i].ListObstacleConfiguration(), &c.ListObstacleConfiguration()) << "shared, not copied";
    }
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_TRUE(walls[0].IsEmptyWall());
    EXPECT_FALSE(walls[1].IsEmptyWall());
    // Wall 0 draws a health value too, though it is empty: it takes 11, so wall 1 gets 12.
    EXPECT_EQ(walls[1].WallHealthAmount(), 12);
    EXPECT_FLOAT_EQ(walls[1].MagnetItemFrequency(), c.magnetItemFrequency);
    // The engine is declared first and so outlives the script; it must let go of the pointer
    // before the script is destroyed.
    engine.SetRandomSource(nullptr);
}

// Needs no script, because equal bounds fix the counts at 1 and 3 whatever the random source
// gives. With one platform, index 0 is both first and last, so both flags hold.
TEST(CoursePlan, ASinglePlatformIsBothEmptyAndLastAndEqualBoundsGiveTheirValue) {
    platform::Engine engine;
    LevelConfiguration c;
    c.minPlatformAmount = c.maxPlatformAmount = 1;
    c.minWallAmount = c.maxWallAmount = 3;
    PlayerParams player;
    std::vector<PlatformParams> platforms;
    std::vector<WallParams> walls;
    IngameManager::PlanCourse(c, player, platforms, walls);
    ASSERT_EQ(platforms.size(), 1u);
    EXPECT_TRUE(platforms[0].IsEmptyPlatform());
    EXPECT_TRUE(platforms[0].IsLastPlatform());
    EXPECT_EQ(walls.size(), 3u);
}

}  // namespace
