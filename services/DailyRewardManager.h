// The daily login reward: a cycle of days, one claim every 24 hours of the local wall clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DailyRewardConfiguration.h"
#include "platform/os/LocalClock.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Drovane {

// Lives on the services object and keeps its whole state in the progress store: the time of the
// latest claim, how many days of the current cycle were claimed and whether the cycle's last day was.
// Skipped days never break the cycle; a finished cycle starts again once its last 24 hours pass.
class DailyRewardManager : public platform::Behaviour<DailyRewardManager> {
public:
    // One day, in seconds.
    static constexpr int kSecondsPerDay = 86400;

    // The cycle, in order; its length is the number of days.
    std::vector<DailyRewardConfiguration> dailyRewardConfigurations;

    // Raised when a finished cycle restarts, so the reward screen can clear its claimed marks at
    // the same step (the screen subscribes; this service never reaches up to it).
    platform::Event<> ClaimedMarksReset;

    // The cycle, as the reward screen lays out its items.
    const std::vector<DailyRewardConfiguration>& DailyRewardConfigurations() const { return dailyRewardConfigurations; }
    // Whole seconds until the next reward is due (0 … 86400, 0 = due now); restarts a finished cycle when due.
    int TimeRemainsTillNextReward();
    // Records a claim made now: its local time, the next index and, after the cycle's last day, the end flag.
    void HandleClaimedCurrentDailyReward();
    // Coins the next claim pays (the first day's once the cycle's last day was claimed).
    int GetCoinAmountOfCurrentDailyReward() const;
    // Days of the current cycle already claimed, read limited to 0 … the cycle's length.
    int ClaimedCount() const;

    // Writes the index and the end flag as 0 when they are absent.
    void OnStarted() override;

    // The stored claim time for a reading: "year:month:day:hour:minute:second", no leading zeros.
    static std::string FormatClaimTime(const platform::LocalDateTime& t);
    // A stored claim time read back; nullopt unless it is six decimal integers naming a real moment.
    static std::optional<platform::LocalDateTime> ParseClaimTime(std::string_view text);
    // Seconds left of the 24 hours after `claim` when the clock reads `now`: above 86400 when the
    // clock was set back, 0 or less when due. Elapsed time is truncated towards zero, in 64 bits.
    static long long RemainingSeconds(const platform::LocalDateTime& claim, const platform::LocalDateTime& now);

private:
    int CycleLength() const { return static_cast<int>(dailyRewardConfigurations.size()); }
    bool unreadableReported_ = false;
    std::string storedClaimTime_;  // the stored claim time as last read
};

}  // namespace Drovane
