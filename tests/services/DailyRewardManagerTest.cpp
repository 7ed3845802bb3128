// The daily reward schedule over a clock the test sets: due times, the cycle, its restart, bad stored values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "platform/os/LocalClock.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "services/DailyRewardManager.h"

namespace {

using Drovane::DailyRewardManager;
using Drovane::PlayerPrefsKeys;
using platform::LocalDateTime;

// In seconds, as a double, because the tests also move the clock by fractions such as kDay - 0.5.
constexpr double kDay = 86400.0;

// A reward service with a three-day cycle paying 10, 20 and 30 coins, on a set clock.
class DailyRewardRig : public ::testing::Test {
protected:
    // The manager is given neither the store nor the clock; it reaches both through these
    // installs, so they are in place before Start() creates it.
    DailyRewardRig() : clock_(LocalDateTime{2026, 3, 7, 9, 5, 12, 0}) {
        platform::PlayerPrefs::Install(&store_);
        platform::LocalClock::Install(&clock_);
    }
    // Runs before the members are destroyed, so the installed pointers are cleared while store_
    // and clock_ still exist.
    ~DailyRewardRig() override {
        platform::LocalClock::Install(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }

    // Creates the manager only now, so a test can first write stored values for it to find. Day i
    // pays 10 * (i + 1), so three days pay 10, 20 and 30.
    DailyRewardManager& Start(int days = 3) {
        platform::GameObject* o = engine_.CreateObject("Services");
        manager_ = o->AddComponent<DailyRewardManager>([&](DailyRewardManager& m) {
            for (int i = 0; i < days; ++i)
                m.dailyRewardConfigurations.push_back({static_cast<Drovane::DayType>(i), 10 * (i + 1)});
        });
        // Subscribed before the first frame, so a restart during start-up would be counted too.
        manager_->ClaimedMarksReset.Subscribe([this] { ++resets_; });
        engine_.Tick(1.0f / 64.0f);
        return *manager_;
    }
    // Claims the due reward as the reward screen does: take the amount, then record the claim.
    int Claim() {
        // The amount has to be read first, because the claim moves the index on: after day 1 is
        // claimed the same call gives 20, not 10.
        const int coins = manager_->GetCoinAmountOfCurrentDailyReward();
        manager_->HandleClaimedCurrentDailyReward();
        return coins;
    }
    // The -1 default tells a missing key from a stored 0.
    int Index() const { return store_.GetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, -1); }
    int EndFlag() const { return store_.GetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, -1); }

    // Members are destroyed in reverse order, so the engine and its manager go before the clock
    // and the store.
    platform::MemoryProgressStore store_;
    platform::FixedLocalClock clock_;
    platform::Engine engine_;
    DailyRewardManager* manager_ = nullptr;
    int resets_ = 0;
};

TEST_F(DailyRewardRig, AFreshDeviceStoresZerosAndTheFirstRewardIsDueAtOnce) {
    DailyRewardManager& rewards = Start();
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(EndFlag(), 0);
    EXPECT_FALSE(store_.HasKey(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD));
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 0);
    EXPECT_EQ(Claim(), 10);
    EXPECT_EQ(store_.GetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD), "2026:3:7:9:5:12");
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(EndFlag(), 0);
}

TEST_F(DailyRewardRig, TheNextRewardFallsDueTwentyFourHoursAfterTheClaim) {
    DailyRewardManager& rewards = Start();
    Claim();
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 86400);
    clock_.Advance(kDay - 0.5);  // 23:59:59.5 later: elapsed truncates to 86399
    // 86400 - 86399 = 1: dropping the half second of elapsed time keeps the reward closed until
    // the full 24 hours are over.
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 1);
    clock_.Advance(0.5);
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 0);
    EXPECT_EQ(Claim(), 20);
}

TEST_F(DailyRewardRig, SkippedDaysPayTheNextDayInOrder) {
    DailyRewardManager& rewards = Start();
    Claim();
    // 435600 s have passed, so a plain subtraction would give -349200; the countdown is held at 0
    // instead.
    clock_.Advance(5 * kDay + 3600.0);
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 0);
    EXPECT_EQ(Claim(), 20) << "day 2, not day 6";
}

TEST_F(DailyRewardRig, AFinishedCycleKeepsItsMarksUntilTheNextRewardIsDueThenStartsAgain) {
    DailyRewardManager& rewards = Start();
    // Each pass claims and then moves a full day, so the clock ends one day past the last claim.
    // Nobody asks for the remaining time after that last move, which matters because asking is
    // what restarts a finished cycle.
    for (int day = 0; day < 3; ++day) {
        ASSERT_EQ(rewards.TimeRemainsTillNextReward(), 0);
        EXPECT_EQ(Claim(), 10 * (day + 1));
        clock_.Advance(kDay);
    }
    clock_.Advance(-kDay + 60.0);  // one minute after the last day's claim
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(EndFlag(), 1);
    // The stored index is 3, one past the last day, and an index past the end pays as day 1 does.
    EXPECT_EQ(rewards.GetCoinAmountOfCurrentDailyReward(), 10) << "the amount shown is already the first day's";
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 86400 - 60);
    EXPECT_EQ(rewards.ClaimedCount(), 3) << "every mark stays set while the last day's 24 hours run";
    EXPECT_EQ(resets_, 0);

    clock_.Advance(kDay);
    // No frame runs between the clock's move and the checks below, so the restart of index, flag
    // and marks happens inside this call.
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 0);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(EndFlag(), 0);
    EXPECT_EQ(resets_, 1) << "the reward screen is told to clear its marks at the restart";
    EXPECT_EQ(Claim(), 10);
}

TEST_F(DailyRewardRig, AClockSetBackHoldsTheCountdownAtOneDay) {
    DailyRewardManager& rewards = Start();
    Claim();
    clock_.Advance(-3 * 3600.0);
    // Elapsed time is -10800 s here, which unclamped would show 97200. The claim time itself is
    // left alone, so the next check, 100 s after the claim, gives 86300.
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 86400);
    clock_.Advance(3 * 3600.0 + 100.0);
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 86300);
}

// The texts cover a missing field, an extra one, a non-digit, a day that February lacks, hour 25,
// a blank field, a leading space and a year too large for 32 bits.
TEST_F(DailyRewardRig, AnUnreadableClaimTimeReadsAsDueAndTheNextClaimOverwritesIt) {
    const std::vector<std::string> unreadable = {
        "",
        "2026:3:7:9:5",
        "2026:3:7:9:5:12:0",
        "2026:3:7:9:5:x",
        "2026:2:30:0:0:0",
        "2026:3:7:25:0:0",
        "2026::7:9:5:12",
        " 2026:3:7:9:5:12",
        "99999999999:1:1:0:0:0",
    };
    DailyRewardManager& rewards = Start();
    for (const std::string& text : unreadable) {
        store_.SetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD, text);
        // The finished cycle is stored afresh in each pass, because the read below restarts it and
        // would leave nothing to restart for the next text.
        store_.SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 3);
        store_.SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 0) << '"' << text << '"';
        EXPECT_EQ(Index(), 0) << "a finished cycle still restarts: \"" << text << '"';
        const std::string said = testing::internal::GetCapturedStderr();
        // The loop variable is a reference, so its address equals the first element's only in the
        // first pass. That pass must log something and the later ones nothing, as they share one
        // manager.
        EXPECT_EQ(said.empty(), &text != &unreadable.front()) << "one line a run, not one a frame";
    }
    Claim();
    EXPECT_EQ(store_.GetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD), "2026:3:7:9:5:12");
    EXPECT_EQ(rewards.TimeRemainsTillNextReward(), 86400);
}

TEST_F(DailyRewardRig, AnIndexOutsideTheCycleIsReadWithinItAndStillEndsTheCycle) {
    store_.SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 7);  // the designer cut the cycle to 3
    DailyRewardManager& rewards = Start();
    EXPECT_EQ(rewards.ClaimedCount(), 3);
    // An index of 7 pays as day 1. Wrapping it round, 7 % 3 = 1, would have given 20.
    EXPECT_EQ(rewards.GetCoinAmountOfCurrentDailyReward(), 10);
    store_.SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, -4);
    EXPECT_EQ(rewards.ClaimedCount(), 0);
    EXPECT_EQ(Claim(), 10);
    // The claim counts on from the index as read, 0 and then 1, not from the stored -4, which
    // would have left -3.
    EXPECT_EQ(Index(), 1);

    store_.SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 5);
    // Cleared first, so the 1 checked below can only come from the claim.
    store_.SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 0);
    Claim();
    EXPECT_EQ(EndFlag(), 1) << "a claim at or past the end finishes the cycle, so it restarts";
}

TEST(DailyRewardClaimTimeTest, FormatsWithoutLeadingZerosAndReadsBack) {
    // The last field, 740 milliseconds, has no place in the text, so a claim time reads back in
    // whole seconds.
    const LocalDateTime t{2026, 3, 7, 9, 5, 12, 740};
    EXPECT_EQ(DailyRewardManager::FormatClaimTime(t), "2026:3:7:9:5:12");
    const auto back = DailyRewardManager::ParseClaimTime("2026:3:7:9:5:12");
    ASSERT_TRUE(back);
    EXPECT_EQ(DailyRewardManager::FormatClaimTime(*back), "2026:3:7:9:5:12");
    EXPECT_EQ(DailyRewardManager::ParseClaimTime("2026:03:07:09:05:12")->day, 7) << "leading zeros still read";
    // Years far apart subtract in 64 bits instead of wrapping.
    EXPECT_LT(DailyRewardManager::RemainingSeconds({1, 1, 1, 0, 0, 0, 0}, {2000000000, 1, 1, 0, 0, 0, 0}), 0);
    // The claim comes first and the present second, so a claim far in the future leaves more than
    // a day. These raw values are not clamped; TimeRemainsTillNextReward() does that.
    EXPECT_GT(DailyRewardManager::RemainingSeconds({2000000000, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}), 86400);
}

}  // namespace
