// Read-only access to a level band's authored ranges.
#include "core/LevelConfiguration.h"

namespace Drovane {

// Hands out the authored values of one level band as they stand, with no check or change.
// IngameManager first tests the level limits to pick a record, then PlanCourse draws from most of
// the min and max pairs to build the course, and OnStarted applies the colours and music directly.
// No accessor checks that a minimum lies below its maximum, so a reversed pair reaches the random
// draw as authored.
int LevelConfiguration::MinLevel() const { return minLevel; }
int LevelConfiguration::MaxLevel() const { return maxLevel; }
const glm::vec4& LevelConfiguration::BackgroundTopColor() const { return backgroundTopColor; }
const glm::vec4& LevelConfiguration::BackgroundBottomColor() const { return backgroundBottomColor; }
// The caller gets a reference to the shared pointer; IngameManager copies it into backgroundMusic_
// and so shares ownership of the clip.
const std::shared_ptr<platform::AudioClip>& LevelConfiguration::BackgroundMusicClip() const {
    return backgroundMusicClip;
}
int LevelConfiguration::MaxPlayerJumpingPoints() const { return maxPlayerJumpingPoints; }
int LevelConfiguration::MinPlayerJumpingPoints() const { return minPlayerJumpingPoints; }
int LevelConfiguration::MinWallAmount() const { return minWallAmount; }
int LevelConfiguration::MaxWallAmount() const { return maxWallAmount; }
int LevelConfiguration::MinWallHealthAmount() const { return minWallHealthAmount; }
int LevelConfiguration::MaxWallHealthAmount() const { return maxWallHealthAmount; }
int LevelConfiguration::MinCoinItemAmount() const { return minCoinItemAmount; }
int LevelConfiguration::MaxCoinItemAmount() const { return maxCoinItemAmount; }
float LevelConfiguration::MagnetItemFrequency() const { return magnetItemFrequency; }
int LevelConfiguration::MinPlatformAmount() const { return minPlatformAmount; }
int LevelConfiguration::MaxPlatformAmount() const { return maxPlatformAmount; }
int LevelConfiguration::MinHorizontalDeviation() const { return minHorizontalDeviation; }
int LevelConfiguration::MaxHorizontalDeviation() const { return maxHorizontalDeviation; }
int LevelConfiguration::MinGroundAmountPerPlatform() const { return minGroundAmountPerPlatform; }
int LevelConfiguration::MaxGroundAmountPerPlatform() const { return maxGroundAmountPerPlatform; }
float LevelConfiguration::DisableGroundFrequency() const { return disableGroundFrequency; }
// Unlike the amounts above, this pair is not drawn by PlanCourse but copied into each platform
// plan as a range.
int LevelConfiguration::MinPointAmount() const { return minPointAmount; }
int LevelConfiguration::MaxPointAmount() const { return maxPointAmount; }
// Must stay a reference to the member: PlanCourse stores its address in the plans, as it does for
// the two lists below.
const std::vector<ObstacleConfiguration>& LevelConfiguration::ListObstacleConfiguration() const {
    return listObstacleConfiguration;
}
const std::vector<BoosterConfiguration>& LevelConfiguration::ListBoosterConfiguration() const {
    return listBoosterConfiguration;
}
const std::vector<TrapConfiguration>& LevelConfiguration::ListTrapConfiguration() const {
    return listTrapConfiguration;
}

}  // namespace Drovane
