// Chooses what the bot buys in the upgrade panel by driving the tank's run forward in its head.
#pragma once

#include <vector>

namespace kombrix {

// What the upgrade panel asks for each purchase, in points.
struct UpgradePrices {
    int singleShot = 0;
    int doubleShot = 0;
    int tripleShot = 0;
    int fireRate = 0;
    int firePower = 0;
    int fireDistance = 0;
};

// The road ahead of the tank as the panel opens: where it starts and what stands in its way.
struct TankRunway {
    float tankZ = 0.0f;           // the model's z
    float movementSpeed = 15.0f;  // units per second
    std::vector<float> wallZ;     // standing walls, nearest first
    std::vector<int> wallHealth;  // their health, same order
};

// One way to spend the points, and how it fares in the imagined run.
struct UpgradePlan {
    int shotAmount = 0;  // 0 buys no shot count
    int fireRateSteps = 0;
    int firePowerSteps = 0;
    int fireDistanceSteps = 0;
    int cost = 0;
    int wallsDestroyed = 0;
    // Units to spare before the closest call (negative: how much damage the failing wall still needed).
    float slack = 0.0f;
};

// Pure planning over the panel's prices and the tank's known drive and fire rules.
class UpgradePlanner {
public:
    // The affordable plan that clears the most walls, then keeps the widest margin, then fires hardest.
    static UpgradePlan Plan(int points, const UpgradePrices& prices, const TankRunway& runway);
    // Drives the imagined run for one plan and fills its wallsDestroyed and slack.
    static void Evaluate(UpgradePlan& plan, const TankRunway& runway);
};

}  // namespace kombrix
