// The level designer's record for one band of levels: the ranges the course generator draws from.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "core/BoosterConfiguration.h"
#include "core/ObstacleConfiguration.h"
#include "core/TrapConfiguration.h"

namespace platform {
class AudioClip;
}

namespace Drovane {

// Authored data, read only at run time. Every max is excluded from its draw, and the record serves
// levels in [minLevel, maxLevel): with the defaults it serves none, so each authored record sets its range.
// Fields are public so the data loader can fill them; game code reads them through the getters.
class LevelConfiguration {
public:
    int minLevel = 1;                                              // first level served
    int maxLevel = 1;                                              // first level no longer served
    glm::vec4 backgroundTopColor{1.0f, 1.0f, 1.0f, 1.0f};          // backdrop "_TopColor"
    glm::vec4 backgroundBottomColor{1.0f, 1.0f, 1.0f, 1.0f};       // backdrop "_BottomColor"
    std::shared_ptr<platform::AudioClip> backgroundMusicClip;      // the level's looping music; may be empty
    int maxPlayerJumpingPoints = 60;                               // arc points per bounce, upper bound (excluded)
    int minPlayerJumpingPoints = 55;                               // arc points per bounce, lower bound
    int minWallAmount = 5;                                         // walls the tank meets
    int maxWallAmount = 10;                                        // (excluded)
    int minWallHealthAmount = 10;                                  // a wall's starting health
    int maxWallHealthAmount = 20;                                  // (excluded)
    int minCoinItemAmount = 1;                                     // coins one wall releases
    int maxCoinItemAmount = 3;                                     // (excluded)
    float magnetItemFrequency = 0.1f;                              // chance that a wall carries a magnet
    int minPlatformAmount = 15;                                    // platforms in the course
    int maxPlatformAmount = 25;                                    // (excluded)
    int minHorizontalDeviation = -5;                               // sideways offset of a platform along x
    int maxHorizontalDeviation = 5;                                // (excluded)
    int minGroundAmountPerPlatform = 2;                            // tiles per platform
    int maxGroundAmountPerPlatform = 4;                            // (excluded)
    float disableGroundFrequency = 0.05f;                          // chance that one tile of a platform is left out
    int minPointAmount = 0;                                        // value of a point pickup
    int maxPointAmount = 5;                                        // (excluded)
    std::vector<ObstacleConfiguration> listObstacleConfiguration;  // candidate obstacles, in draw order
    std::vector<BoosterConfiguration> listBoosterConfiguration;    // candidate boosters, in draw order
    std::vector<TrapConfiguration> listTrapConfiguration;          // candidate traps, in draw order

    // First level this record serves.
    int MinLevel() const;
    // First level this record no longer serves.
    int MaxLevel() const;
    // Upper colour of the backdrop gradient.
    const glm::vec4& BackgroundTopColor() const;
    // Lower colour of the backdrop gradient.
    const glm::vec4& BackgroundBottomColor() const;
    // The level's music, or empty.
    const std::shared_ptr<platform::AudioClip>& BackgroundMusicClip() const;
    // Upper bound (excluded) of the arc points per bounce.
    int MaxPlayerJumpingPoints() const;
    // Lower bound of the arc points per bounce.
    int MinPlayerJumpingPoints() const;
    // Lower bound of the number of walls.
    int MinWallAmount() const;
    // Upper bound (excluded) of the number of walls.
    int MaxWallAmount() const;
    // Lower bound of a wall's health.
    int MinWallHealthAmount() const;
    // Upper bound (excluded) of a wall's health.
    int MaxWallHealthAmount() const;
    // Lower bound of the coins one wall releases.
    int MinCoinItemAmount() const;
    // Upper bound (excluded) of the coins one wall releases.
    int MaxCoinItemAmount() const;
    // Chance, 0 to 1, that a wall carries one magnet.
    float MagnetItemFrequency() const;
    // Lower bound of the number of platforms.
    int MinPlatformAmount() const;
    // Upper bound (excluded) of the number of platforms.
    int MaxPlatformAmount() const;
    // Lower bound of a platform's sideways offset.
    int MinHorizontalDeviation() const;
    // Upper bound (excluded) of a platform's sideways offset.
    int MaxHorizontalDeviation() const;
    // Lower bound of the tiles per platform.
    int MinGroundAmountPerPlatform() const;
    // Upper bound (excluded) of the tiles per platform.
    int MaxGroundAmountPerPlatform() const;
    // Chance, 0 to 1, that one tile of a platform is left out.
    float DisableGroundFrequency() const;
    // Lower bound of a point pickup's value.
    int MinPointAmount() const;
    // Upper bound (excluded) of a point pickup's value.
    int MaxPointAmount() const;
    // Candidate obstacles with their frequencies.
    const std::vector<ObstacleConfiguration>& ListObstacleConfiguration() const;
    // Candidate boosters with their frequencies.
    const std::vector<BoosterConfiguration>& ListBoosterConfiguration() const;
    // Candidate traps with their frequencies.
    const std::vector<TrapConfiguration>& ListTrapConfiguration() const;
};

}  // namespace Drovane
