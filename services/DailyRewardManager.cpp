// The reward schedule: when the next day is due, what it pays, and what a claim stores.
#include "services/DailyRewardManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace Drovane {

using platform::LocalDateTime;
using platform::PlayerPrefs;

void DailyRewardManager::OnStarted() {
    if (!PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX))
        PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 0);
    if (!PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD))
        PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 0);
}

int DailyRewardManager::ClaimedCount() const {
    // An edited store or a cycle the designer shortened may hold any index: never read past the cycle.
    const int stored = PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 0);
    return std::clamp(stored, 0, CycleLength());
}

int DailyRewardManager::TimeRemainsTillNextReward() {
    if (!PlayerPrefs::HasKey(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD)) return 0;
    // Read every frame while the reward screen counts down: into a kept string, so no allocation.
    std::string& stored = storedClaimTime_;
    PlayerPrefs::ReadString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD, stored);
    const std::optional<LocalDateTime> claim = ParseClaimTime(stored);
    long long remaining = 0;
    if (claim) {
        remaining = RemainingSeconds(*claim, platform::LocalClock::Now());
        if (remaining > kSecondsPerDay) return kSecondsPerDay;
        if (remaining > 0) return static_cast<int>(remaining);
    } else if (!unreadableReported_) {
        // Unreadable is treated as due: the next claim overwrites it, and a finished cycle still restarts.
        unreadableReported_ = true;
        std::fprintf(stderr,
                     "kombrix: the stored time of the latest daily reward (\"%s\") cannot be read; the reward is due\n",
                     stored.c_str());
    }
    if (PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 0) == 1) {
        PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 0);
        PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 0);
        ClaimedMarksReset.Raise();
    }
    return 0;
}

void DailyRewardManager::HandleClaimedCurrentDailyReward() {
    PlayerPrefs::SetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD,
                           FormatClaimTime(platform::LocalClock::Now()));
    const int index = ClaimedCount() + 1;
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, index);
    // "At or past the end" rather than "at the end", so a cycle read from a clamped index still restarts.
    if (index >= CycleLength()) PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 1);
}

int DailyRewardManager::GetCoinAmountOfCurrentDailyReward() const {
    if (dailyRewardConfigurations.empty()) return 0;
    int index = ClaimedCount();
    if (index == CycleLength()) index = 0;
    return dailyRewardConfigurations[static_cast<size_t>(index)].CoinAmount();
}

std::string DailyRewardManager::FormatClaimTime(const LocalDateTime& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%d:%d:%d:%d:%d:%d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

std::optional<LocalDateTime> DailyRewardManager::ParseClaimTime(std::string_view text) {
    int fields[6] = {};
    size_t begin = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t end = i < 5 ? text.find(':', begin) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        if (first == last) return std::nullopt;
        const auto [ptr, ec] = std::from_chars(first, last, fields[i]);
        if (ec != std::errc() || ptr != last) return std::nullopt;
        begin = end + 1;
    }
    LocalDateTime t;
    t.year = fields[0];
    t.month = fields[1];
    t.day = fields[2];
    t.hour = fields[3];
    t.minute = fields[4];
    t.second = fields[5];
    if (!t.IsValid()) return std::nullopt;
    return t;
}

long long DailyRewardManager::RemainingSeconds(const LocalDateTime& claim, const LocalDateTime& now) {
    const double elapsed = now.WallSeconds() - claim.WallSeconds();
    return static_cast<long long>(kSecondsPerDay) - static_cast<long long>(std::trunc(elapsed));
}

}  // namespace Drovane
