// The plan of one wall in the tank phase, drawn from the level's configuration.
#pragma once

namespace Drovane {

// Run-time record: a new one holds 0 and false.
class WallParams {
public:
    // True when the wall has no bricks, collider, health bar or items; the tank passes through it.
    bool IsEmptyWall() const;
    // Marks the wall empty or not.
    void SetEmptyWall(bool value);
    // Coins placed on distinct item points of the wall.
    int CoinItemAmount() const;
    // Sets the number of coins.
    void SetCoinItemAmount(int value);
    // Chance, 0 to 1, that one magnet is placed on the wall.
    float MagnetItemFrequency() const;
    // Sets the magnet chance.
    void SetMagnetItemFrequency(float value);
    // The wall's starting and maximum health.
    int WallHealthAmount() const;
    // Sets the wall's health.
    void SetWallHealthAmount(int value);

private:
    bool isEmptyWall = false;
    int coinItemAmount = 0;
    float magnetItemFrequency = 0.0f;
    int wallHealthAmount = 0;
};

}  // namespace Drovane
