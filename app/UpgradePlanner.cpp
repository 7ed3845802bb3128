// The imagined tank run: the same frame step, volley timer, bullet range and crash distance as the game.
#include "app/UpgradePlanner.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"

namespace kombrix {

namespace {

using Drovane::DataManager;

constexpr float kFrame = 1.0f / 60.0f;
// The muzzle sits this far ahead of the model; the model's box meets a wall's face this far short of it.
constexpr float kMuzzleAhead = 2.6f;
constexpr float kCrashShort = 3.0f;
constexpr float kWallHalfDepth = 0.5f;
constexpr float kBulletSpeed = 100.0f;
// Each kind of step is tried up to this many times; the planner's cost stays bounded on rich runs.
constexpr int kMaxRateSteps = 30;
constexpr int kMaxPowerSteps = 30;
constexpr int kMaxDistanceSteps = 16;
// Beyond this many plans per shot count the planner buys greedily instead of trying them all.
constexpr long long kMaxExhaustivePlans = 3000;

// A stat's value after `steps` purchases from level 1, held at its cap (or at its start, if that is higher).
int Capped(Drovane::UpgradeStat stat, int steps) {
    const DataManager::StatRule& rule = DataManager::Rule(stat);
    return std::min(rule.initial + steps * rule.increase, std::max(rule.initial, rule.maximum));
}

// Damage a plan could put out per second at full range: the tie-break once margins are equal, since
// points left over buy nothing later and spare fire covers what the imagined run gets wrong.
double Firepower(const UpgradePlan& p) {
    return static_cast<double>(p.shotAmount) * (1.0 + p.firePowerSteps) * (1.0 + p.fireRateSteps) *
           (1.0 + 0.25 * p.fireDistanceSteps);
}

bool Better(const UpgradePlan& a, const UpgradePlan& b) {
    if (a.wallsDestroyed != b.wallsDestroyed) return a.wallsDestroyed > b.wallsDestroyed;
    if (std::fabs(a.slack - b.slack) > 1e-4f) return a.slack > b.slack;
    if (Firepower(a) != Firepower(b)) return Firepower(a) > Firepower(b);
    return a.cost < b.cost;
}

}  // namespace

void UpgradePlanner::Evaluate(UpgradePlan& plan, const TankRunway& runway) {
    const int rate = Capped(Drovane::UpgradeStat::FireRate, plan.fireRateSteps);
    const int damage = plan.shotAmount * Capped(Drovane::UpgradeStat::FirePower, plan.firePowerSteps);
    const float range = static_cast<float>(Capped(Drovane::UpgradeStat::FireDistance, plan.fireDistanceSteps));
    const size_t walls = std::min(runway.wallZ.size(), runway.wallHealth.size());
    std::vector<int> health(runway.wallHealth.begin(), runway.wallHealth.begin() + static_cast<long>(walls));
    struct Hit {
        float time;
        size_t wall;
    };
    std::vector<Hit> flying;
    plan.wallsDestroyed = 0;
    plan.slack = 1e9f;
    float z = runway.tankZ;
    float timer = 0.0f;
    float t = 0.0f;
    size_t next = 0;  // nearest standing wall
    while (next < walls) {
        t += kFrame;
        z += runway.movementSpeed * kFrame;
        // Bullets that arrive this frame land before the crash test of the next frame.
        for (auto it = flying.begin(); it != flying.end();) {
            if (it->time <= t) {
                if (health[it->wall] > 0) health[it->wall] -= damage;
                it = flying.erase(it);
            } else {
                ++it;
            }
        }
        while (next < walls && health[next] <= 0) {
            plan.slack = std::min(plan.slack, runway.wallZ[next] - kCrashShort - z);
            ++plan.wallsDestroyed;
            ++next;
        }
        if (next >= walls) break;
        if (z >= runway.wallZ[next] - kCrashShort) {
            plan.slack = -static_cast<float>(health[next]);
            return;
        }
        timer += kFrame;
        if (timer < 1.0f / static_cast<float>(rate)) continue;
        timer = 0.0f;
        if (damage <= 0) continue;
        const float muzzle = z + kMuzzleAhead;
        const float distance = runway.wallZ[next] - kWallHalfDepth - muzzle;
        if (distance <= range) flying.push_back({t + std::max(distance, 0.0f) / kBulletSpeed + kFrame, next});
    }
}

UpgradePlan UpgradePlanner::Plan(int points, const UpgradePrices& prices, const TankRunway& runway) {
    UpgradePlan best;
    Evaluate(best, runway);
    const int shotPrices[3] = {prices.singleShot, prices.doubleShot, prices.tripleShot};
    const auto steps = [](int budget, int price, int cap) { return price > 0 ? std::min(cap, budget / price) : 0; };
    for (int shot = 1; shot <= 3; ++shot) {
        const int afterShot = points - shotPrices[shot - 1];
        if (afterShot < 0) continue;
        const long long combos = (1LL + steps(afterShot, prices.fireRate, kMaxRateSteps)) *
                                 (1LL + steps(afterShot, prices.firePower, kMaxPowerSteps)) *
                                 (1LL + steps(afterShot, prices.fireDistance, kMaxDistanceSteps));
        if (combos > kMaxExhaustivePlans) {
            // A rich run: buy one step at a time, always the one that helps most.
            UpgradePlan plan{shot, 0, 0, 0, shotPrices[shot - 1], 0, 0.0f};
            Evaluate(plan, runway);
            for (;;) {
                UpgradePlan pick;
                bool found = false;
                const int left = points - plan.cost;
                const int price[3] = {prices.fireRate, prices.firePower, prices.fireDistance};
                const int cap[3] = {kMaxRateSteps, kMaxPowerSteps, kMaxDistanceSteps};
                int* field[3] = {&plan.fireRateSteps, &plan.firePowerSteps, &plan.fireDistanceSteps};
                for (int k = 0; k < 3; ++k) {
                    if (price[k] <= 0 || price[k] > left || *field[k] >= cap[k]) continue;
                    UpgradePlan next = plan;
                    int* nextField[3] = {&next.fireRateSteps, &next.firePowerSteps, &next.fireDistanceSteps};
                    ++*nextField[k];
                    next.cost += price[k];
                    Evaluate(next, runway);
                    if (!found || Better(next, pick)) pick = next;
                    found = true;
                }
                if (!found || Better(plan, pick)) break;
                plan = pick;
            }
            if (Better(plan, best)) best = plan;
            continue;
        }
        for (int a = 0; a <= steps(afterShot, prices.fireRate, kMaxRateSteps); ++a) {
            const int afterRate = afterShot - a * prices.fireRate;
            for (int b = 0; b <= steps(afterRate, prices.firePower, kMaxPowerSteps); ++b) {
                const int afterPower = afterRate - b * prices.firePower;
                for (int c = 0; c <= steps(afterPower, prices.fireDistance, kMaxDistanceSteps); ++c) {
                    const int left = afterPower - c * prices.fireDistance;
                    UpgradePlan plan{shot, a, b, c, points - left, 0, 0.0f};
                    Evaluate(plan, runway);
                    if (Better(plan, best)) best = plan;
                }
            }
        }
    }
    return best;
}

}  // namespace kombrix
