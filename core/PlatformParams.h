// The plan of one platform of the course, drawn from the level's configuration.
#pragma once

#include <vector>

#include "core/BoosterConfiguration.h"
#include "core/ObstacleConfiguration.h"
#include "core/TrapConfiguration.h"

namespace Drovane {

// Run-time record: a new one holds 0, false and no lists.
// The three candidate lists are not copies: they point at the chosen LevelConfiguration's own lists,
// which the in-game manager keeps alive for the whole scene. nullptr means no list; nothing writes
// through them.
class PlatformParams {
public:
    // True when the platform carries nothing and is not shifted sideways.
    bool IsEmptyPlatform() const;
    // Marks the platform empty or not.
    void SetEmptyPlatform(bool value);
    // True for the course's last platform; landing on it ends the bouncing phase.
    bool IsLastPlatform() const;
    // Marks the platform last or not.
    void SetLastPlatform(bool value);
    // Sideways offset along x, applied when the platform is not empty.
    int HorizontalDeviation() const;
    // Sets the sideways offset.
    void SetHorizontalDeviation(int value);
    // Number of tiles in the platform.
    int GroundAmount() const;
    // Sets the number of tiles.
    void SetGroundAmount(int value);
    // Chance that one tile is left out.
    float DisableGroundFrequency() const;
    // Sets the chance that one tile is left out.
    void SetDisableGroundFrequency(float value);
    // Lower bound of its point pickups' values.
    int MinPointAmount() const;
    // Sets the lower bound of the point values.
    void SetMinPointAmount(int value);
    // Upper bound (excluded) of its point pickups' values.
    int MaxPointAmount() const;
    // Sets the upper bound (excluded) of the point values.
    void SetMaxPointAmount(int value);
    // The level's candidate obstacles, or nullptr.
    const std::vector<ObstacleConfiguration>* ListObstacleConfiguration() const;
    // Points the plan at a level's candidate obstacles (not copied; must outlive the plan's use).
    void SetListObstacleConfiguration(const std::vector<ObstacleConfiguration>* list);
    // The level's candidate boosters, or nullptr.
    const std::vector<BoosterConfiguration>* ListBoosterConfiguration() const;
    // Points the plan at a level's candidate boosters (not copied; must outlive the plan's use).
    void SetListBoosterConfiguration(const std::vector<BoosterConfiguration>* list);
    // The level's candidate traps, or nullptr.
    const std::vector<TrapConfiguration>* ListTrapConfiguration() const;
    // Points the plan at a level's candidate traps (not copied; must outlive the plan's use).
    void SetListTrapConfiguration(const std::vector<TrapConfiguration>* list);

private:
    bool isEmptyPlatform = false;
    bool isLastPlatform = false;
    int horizontalDeviation = 0;
    int groundAmount = 0;
    float disableGroundFrequency = 0.0f;
    int minPointAmount = 0;
    int maxPointAmount = 0;
    const std::vector<ObstacleConfiguration>* listObstacleConfiguration = nullptr;
    const std::vector<BoosterConfiguration>* listBoosterConfiguration = nullptr;
    const std::vector<TrapConfiguration>* listTrapConfiguration = nullptr;
};

}  // namespace Drovane
