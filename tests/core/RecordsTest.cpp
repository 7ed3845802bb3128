// The authored records start with the designer's defaults; run-time records start empty.
#include <gtest/gtest.h>

#include "core/BoosterConfiguration.h"
#include "core/LevelConfiguration.h"
#include "core/ObstacleConfiguration.h"
#include "core/PlatformParams.h"
#include "core/PlayerParams.h"
#include "core/TankParams.h"
#include "core/TankParamsConfiguration.h"
#include "core/TrapConfiguration.h"
#include "core/WallParams.h"

namespace Drovane {
namespace {

// Builds each record with no arguments and compares what its accessors return with literal values.
// Configuration records must come up with preset numbers, while the run-time parameter records
// must come up as zero, false or null. A default changed in a record has to be changed here too.
TEST(RecordsTest, AuthoredRecordsHoldTheirDefaultsAndRunTimeRecordsStartEmpty) {
    const LevelConfiguration level;
    // The getters stand in a fixed order that expectedLevelInts repeats by position. The jumping
    // points list the maximum before the minimum, so index 2 is 60 and index 3 is 55.
    const int levelInts[] = {level.MinLevel(),
                             level.MaxLevel(),
                             level.MaxPlayerJumpingPoints(),
                             level.MinPlayerJumpingPoints(),
                             level.MinWallAmount(),
                             level.MaxWallAmount(),
                             level.MinWallHealthAmount(),
                             level.MaxWallHealthAmount(),
                             level.MinCoinItemAmount(),
                             level.MaxCoinItemAmount(),
                             level.MinPlatformAmount(),
                             level.MaxPlatformAmount(),
                             level.MinHorizontalDeviation(),
                             level.MaxHorizontalDeviation(),
                             level.MinGroundAmountPerPlatform(),
                             level.MaxGroundAmountPerPlatform(),
                             level.MinPointAmount(),
                             level.MaxPointAmount()};
    const int expectedLevelInts[] = {1, 1, 60, 55, 5, 10, 10, 20, 1, 3, 15, 25, -5, 5, 2, 4, 0, 5};
    // The loop is bounded by levelInts alone, so expectedLevelInts needs at least as many entries,
    // 18 now. The printed index tells which getter differs: field 12 is MinHorizontalDeviation,
    // expected to be -5.
    for (size_t i = 0; i < std::size(levelInts); ++i) EXPECT_EQ(levelInts[i], expectedLevelInts[i]) << "field " << i;
    EXPECT_FLOAT_EQ(level.MagnetItemFrequency(), 0.1f);
    EXPECT_FLOAT_EQ(level.DisableGroundFrequency(), 0.05f);
    // One float fills all four components, so both default colours are opaque white.
    EXPECT_EQ(level.BackgroundTopColor(), glm::vec4(1.0f));
    EXPECT_EQ(level.BackgroundBottomColor(), glm::vec4(1.0f));
    EXPECT_EQ(level.BackgroundMusicClip(), nullptr);
    EXPECT_TRUE(level.ListObstacleConfiguration().empty() && level.ListBoosterConfiguration().empty() &&
                level.ListTrapConfiguration().empty());

    const TankParamsConfiguration tank;
    const int tankInts[] = {tank.MinLevel(),
                            tank.MaxLevel(),
                            tank.TankMovementSpeed(),
                            tank.TankSteeringSpeed(),
                            tank.PointToUpgradeSingleShot(),
                            tank.PointToUpgradeDoubleShot(),
                            tank.PointToUpgradeTripleShot(),
                            tank.PointToUpgradeFireRate(),
                            tank.PointToUpgradeFirePower(),
                            tank.PointToUpgradeFireDistance()};
    // Matched to tankInts by position, so 5, 15 and 30 at indices 4 to 6 are the points for the
    // single, double and triple shot.
    const int expectedTankInts[] = {1, 1, 15, 15, 5, 15, 30, 5, 15, 10};
    for (size_t i = 0; i < std::size(tankInts); ++i) EXPECT_EQ(tankInts[i], expectedTankInts[i]) << "field " << i;
    EXPECT_EQ(tank.TankMesh(), nullptr);
    EXPECT_EQ(tank.TankTexture(), nullptr);

    EXPECT_EQ(ObstacleConfiguration().ObstacleType(), SPIKE_OBSTACLE);
    EXPECT_EQ(BoosterConfiguration().BoosterType(), X2_POINT);
    EXPECT_EQ(TrapConfiguration().TrapType(), DEVIDE_POINT_BY_2);
    EXPECT_FLOAT_EQ(ObstacleConfiguration().Frequency(), 0.1f);
    EXPECT_FLOAT_EQ(BoosterConfiguration().Frequency(), 0.1f);
    EXPECT_FLOAT_EQ(TrapConfiguration().Frequency(), 0.1f);

    EXPECT_EQ(PlayerParams().PlayerJumpingPoints(), 0);
    const TankParams tankParams;
    // A bitwise OR is 0 only when every operand is 0. A sum could hide opposite values: 5 + -5 is
    // 0, but 5 | -5 is -1.
    EXPECT_EQ(tankParams.MovementSpeed() | tankParams.SteeringSpeed() | tankParams.ShotAmount() |
                  tankParams.FireRate() | tankParams.FirePower() | tankParams.FireDistance(),
              0);
    const PlatformParams platform;
    EXPECT_FALSE(platform.IsEmptyPlatform() || platform.IsLastPlatform());
    EXPECT_EQ(platform.HorizontalDeviation() | platform.GroundAmount() | platform.MinPointAmount() |
                  platform.MaxPointAmount(),
              0);
    EXPECT_EQ(platform.DisableGroundFrequency(), 0.0f);
    // A platform record points at lists held by a LevelConfiguration, so an unfilled record has
    // null here and not an empty list. Code that reads the lists needs a planned record.
    EXPECT_EQ(platform.ListObstacleConfiguration(), nullptr);
    EXPECT_EQ(platform.ListBoosterConfiguration(), nullptr);
    EXPECT_EQ(platform.ListTrapConfiguration(), nullptr);
    const WallParams wall;
    EXPECT_FALSE(wall.IsEmptyWall());
    EXPECT_EQ(wall.CoinItemAmount() | wall.WallHealthAmount(), 0);
    EXPECT_EQ(wall.MagnetItemFrequency(), 0.0f);
}

}  // namespace
}  // namespace Drovane
