// The character's plan for one level, drawn once from the level's configuration.
#pragma once

namespace Drovane {

// Run-time record: a new one holds 0.
class PlayerParams {
public:
    // Arc points in every bounce of this level; a bounce lasts one frame per point plus one.
    int PlayerJumpingPoints() const;
    // Sets the arc points per bounce.
    void SetPlayerJumpingPoints(int value);

private:
    int playerJumpingPoints = 0;
};

}  // namespace Drovane
