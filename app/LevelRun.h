// Watches one level of the headless run: prepares the saved level and tells how the level went.
#pragma once

#include <string>

#include "platform/scene/Engine.h"

namespace kombrix {

// The outcome of the bouncing phase, as the headless run reports it.
class LevelRun {
public:
    explicit LevelRun(platform::Engine& engine) : engine_(engine) {}
    // Stores `level` as the saved level (0 keeps the stored one), as a player arriving at it would have.
    void Prepare(int level);
    // True once the level has ended or the bouncing phase is over.
    bool Finished();
    // "completed the course", "failed (…)" or "still playing".
    const std::string& Outcome() const { return outcome_; }
    // The level being played.
    int Level() const { return level_; }
    // The points the character carried at the end.
    int Points() const { return points_; }

private:
    platform::Engine& engine_;
    std::string outcome_ = "still playing";
    int level_ = 0;
    int points_ = 0;
};

}  // namespace kombrix
