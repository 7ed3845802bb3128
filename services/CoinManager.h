// The coin wallet: the stored total, the level's collected coins and their animated counters.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// Lives on the services object. The counters run as its own routines, so they carry on across
// scene loads; several may run at once, each with its own start, target and timer. When the app
// pauses or quits, every running counter writes its final value at once (before the store flushes),
// so coins already owed, such as a recorded daily reward's, are never lost with the frames that
// would have counted them.
class CoinManager : public platform::Behaviour<CoinManager> {
public:
    // Seconds an increasing counter takes once its delay is over.
    static constexpr float kIncreaseRunTime = 0.25f;
    // Seconds the removing counter takes once its delay is over.
    static constexpr float kRemoveRunTime = 0.15f;

    // Coins of a new player, returned while nothing is stored yet.
    int initialCoins = 0;
    // Lower bound of a rewarded-video coin reward.
    int minRewardedCoins = 100;
    // Upper bound (excluded) of that reward.
    int maxRewardedCoins = 150;

    // The stored total (initialCoins when nothing is stored).
    int TotalCoins() const;
    // Stores the total at once.
    void SetTotalCoins(int amount);
    // Coins picked up in the current level (memory only).
    int CollectedCoins() const { return collectedCoins_; }
    // Sets the level's collected coins.
    void SetCollectedCoins(int amount) { collectedCoins_ = amount; }
    // Adds to the level's collected coins (wrapping).
    void AddCollectedCoins(int amount);
    // A reward size drawn in [minRewardedCoins, maxRewardedCoins), truncated to a multiple of 5.
    int GetRewardedCoins() const;

    // Plays the rewarded sound, then after `delay` counts the total up by `amount` over 0.25 s.
    void IncreaseTotalCoins(int amount, float delay);
    // Plays the rewarded sound, then after `delay` counts the collected coins up by `amount` over 0.25 s.
    void IncreaseCollectedCoins(int amount, float delay);
    // After `delay` counts the total down by `amount` over 0.15 s, silently; may go below zero.
    void RemoveTotalCoins(int amount, float delay);

    // The counter value at eased progress f between start and target, rounded halves to even.
    static int CounterValue(int start, int target, float f);
    // Counters still waiting or counting.
    int RunningCounterCount() const { return static_cast<int>(runningCounters_.size()); }
    // The total less what running removals have still to take off (all of one still in its delay,
    // the rest of one counting down), so a purchase judged now sees the balance earlier ones leave.
    int64_t SpendableTotalCoins() const;

    // Going to the background settles every running counter; coming back changes nothing.
    void OnAppPause(bool paused) override;
    // Settles every running counter.
    void OnAppQuit() override;
    // Forgets the counters: switching the wallet off has cancelled their routines.
    void OnDisabled() override;

private:
    platform::Routine CRIncreaseTotalCoins(int amount, float delay);
    platform::Routine CRIncreaseCollectedCoins(int amount, float delay);
    platform::Routine CRRemoveTotalCoins(int amount, float delay);
    // The shared counter shape: wait, read the start, ease to start + sign·amount over runTime.
    platform::Routine CRCount(bool onTotal, int amount, int sign, float delay, float runTime);
    // Writes each running counter's final value in the order they were started, and ends them.
    void SettleRunningCounters();
    bool IsRunning(uint32_t id) const;
    void Forget(uint32_t id);
    int ReadCount(bool onTotal) const;
    void WriteCount(bool onTotal, int value);
    void PlayRewardedSound() const;

    // A counter between its start and its last step; its target is known once the delay is over.
    struct RunningCounter {
        uint32_t id;
        bool onTotal;
        int amount;
        int sign;
        bool counting;
        int target;
        int written;  // the value this counter wrote last (its start until its first step)
    };

    int collectedCoins_ = 0;
    std::vector<RunningCounter> runningCounters_;
    uint32_t nextCounterId_ = 0;
};

}  // namespace Drovane
