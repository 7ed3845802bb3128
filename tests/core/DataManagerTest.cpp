// The tank's upgrade levels: starting values, caps tested before each step, and wrapping arithmetic.
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/scene/Engine.h"

namespace Drovane {
namespace {

// The levels belong to the engine: a fresh one has none until the first reset, and each engine keeps its own.
TEST(DataManagerEngineTest, LevelsAreZeroInAFreshEngineAndEachEngineKeepsItsOwn) {
    // The level calls are static and take no engine, so one has to exist before the first of them.
    platform::Engine first;
    EXPECT_EQ(DataManager::FireRateLevel(), 0);
    EXPECT_EQ(DataManager::FirePowerLevel(), 0);
    EXPECT_EQ(DataManager::FireDistanceLevel(), 0);
    DataManager::ResetDatas();
    DataManager::UpgradeFireDistanceLevel();
    {
        // While this engine lives the same static calls reach its levels, and when the block ends
        // they reach the first engine's again.
        platform::Engine second;
        EXPECT_EQ(DataManager::FireDistanceLevel(), 0) << "a second engine starts without the first one's levels";
        DataManager::ResetDatas();
    }
    // Reset gave 1 and the single upgrade made it 2. The reset inside the block would have left 1
    // here if the levels were shared.
    EXPECT_EQ(DataManager::FireDistanceLevel(), 2) << "the first engine's levels are untouched";
}

class DataManagerTest : public ::testing::Test {
protected:
    // GoogleTest calls SetUp after the fixture's members are built, so the engine is there to
    // receive the reset.
    void SetUp() override { DataManager::ResetDatas(); }
    platform::Engine engine;
};

TEST_F(DataManagerTest, ResetGivesLevelOneEverywhere) {
    DataManager::SetFireRateLevel(9);
    DataManager::SetFirePowerLevel(4);
    DataManager::SetFireDistanceLevel(30);
    DataManager::ResetDatas();
    EXPECT_EQ(DataManager::FireRateLevel(), 1);
    EXPECT_EQ(DataManager::FirePowerLevel(), 1);
    EXPECT_EQ(DataManager::FireDistanceLevel(), 1);
    EXPECT_EQ(DataManager::CurrentFireRate(), 1);
    EXPECT_EQ(DataManager::CurrentFirePower(), 1);
    // Distance is 13 + (level - 1) * 3, so level 1 gives the bare 13, while rate and power equal
    // their level.
    EXPECT_EQ(DataManager::CurrentFireDistance(), 13);
}

struct UpgradeCase {
    const char* name;
    void (*upgrade)();
    int (*level)();
    int (*current)();
    // Counted from level 1, where a reset leaves it: 49 steps reach level 50.
    int stepsToCap;
    int valueAtCap;
};

TEST_F(DataManagerTest, EachUpgradeClimbsToItsCapAndThenChangesNothing) {
    // The distance cap follows from its formula: 13 + 49 * 3 = 160.
    const UpgradeCase cases[] = {
        {"rate", DataManager::UpgradeFireRateLevel, DataManager::FireRateLevel, DataManager::CurrentFireRate, 49, 50},
        {"power", DataManager::UpgradeFirePowerLevel, DataManager::FirePowerLevel, DataManager::CurrentFirePower, 49,
         50},
        {"distance", DataManager::UpgradeFireDistanceLevel, DataManager::FireDistanceLevel,
         DataManager::CurrentFireDistance, 49, 160},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::ResetDatas();
        for (int i = 0; i < c.stepsToCap; ++i) c.upgrade();
        EXPECT_EQ(c.level(), 50);
        EXPECT_EQ(c.current(), c.valueAtCap);
        c.upgrade();
        c.upgrade();
        EXPECT_EQ(c.level(), 50) << "calls beyond the cap change nothing";
        EXPECT_EQ(c.current(), c.valueAtCap);
    }
    // The last reset came before the distance case, so this shows that distance upgrades leave the
    // rate at 1.
    EXPECT_EQ(DataManager::FireRateLevel(), 1) << "upgrading one property leaves the others alone";
}

// Setters store what they are given, and an upgrade past the cap is a no-op. Level 60 gives 13 +
// 59 * 3 = 190, already over 160, so it stays.
TEST_F(DataManagerTest, ALevelSetPastTheCapByACallerIsNeitherRaisedNorClamped) {
    DataManager::SetFireRateLevel(70);
    DataManager::SetFireDistanceLevel(60);
    DataManager::UpgradeFireRateLevel();
    DataManager::UpgradeFireDistanceLevel();
    EXPECT_EQ(DataManager::FireRateLevel(), 70);
    EXPECT_EQ(DataManager::CurrentFireRate(), 70);
    EXPECT_EQ(DataManager::FireDistanceLevel(), 60);
    EXPECT_EQ(DataManager::CurrentFireDistance(), 190);
}

TEST_F(DataManagerTest, ExtremeLevelsWrapLikeGameIntegers) {
    DataManager::SetFireDistanceLevel(INT_MAX);
    // 13 + (2^31 - 2) * 3 taken modulo 2^32 as a signed value.
    EXPECT_EQ(DataManager::CurrentFireDistance(), INT_MIN + 7);
    DataManager::UpgradeFireDistanceLevel();  // the wrapped distance is below the cap, so the level steps and wraps
    EXPECT_EQ(DataManager::FireDistanceLevel(), INT_MIN);

    DataManager::SetFireRateLevel(INT_MIN);
    EXPECT_EQ(DataManager::CurrentFireRate(), INT_MIN);
    // INT_MIN is far below the cap of 50, so this is an ordinary step up with no wrap.
    DataManager::UpgradeFireRateLevel();
    EXPECT_EQ(DataManager::FireRateLevel(), INT_MIN + 1);

    DataManager::SetFirePowerLevel(INT_MAX);
    EXPECT_EQ(DataManager::CurrentFirePower(), INT_MAX);
    // Power is its own level, so INT_MAX is over the cap and the step that would overflow is not
    // taken. Distance at the same level did step, because its cap is tested on the wrapped value.
    DataManager::UpgradeFirePowerLevel();
    EXPECT_EQ(DataManager::FirePowerLevel(), INT_MAX);
}

}  // namespace
}  // namespace Drovane
