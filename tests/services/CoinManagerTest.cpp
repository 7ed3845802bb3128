// The coin wallet: stored total, reward sizes and the eased counters frame by frame.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "platform/Random.h"
#include "tests/services/ServicesRig.h"

namespace {

using Drovane::CoinManager;
using Drovane::PlayerPrefsKeys;
using platform::AudioEvent;

TEST(CoinManagerTest, TotalReadsInitialCoinsUntilTheFirstWriteStoresIt) {
    kxtest::ServicesRig rig;
    rig.Build([](Drovane::ServicesManager& m) { m.GetCoinManager()->initialCoins = 25; });
    CoinManager& coins = rig.Coins();
    EXPECT_EQ(coins.TotalCoins(), 25);
    EXPECT_FALSE(rig.store.HasKey(PlayerPrefsKeys::PPK_TOTAL_COINS)) << "reading stores nothing";

    coins.SetTotalCoins(7);
    EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, -1), 7);
    EXPECT_EQ(coins.TotalCoins(), 7) << "a stored total wins over initialCoins";

    coins.SetCollectedCoins(2);
    coins.AddCollectedCoins(3);
    EXPECT_EQ(coins.CollectedCoins(), 5);
    EXPECT_EQ(coins.TotalCoins(), 7) << "collected coins are kept apart from the total";
}

TEST(CoinManagerTest, RewardIsOneDrawInTheHalfOpenRangeTruncatedToFives) {
    struct Case {
        int min, max, drawn, expected;
    };
    const std::vector<Case> cases = {
        {100, 150, 100, 100}, {100, 150, 149, 145}, {100, 150, 124, 120},
        {100, 101, 100, 100}, {103, 103, 103, 100}, {-7, 0, -7, -5},  // truncation is towards zero
    };
    for (const Case& c : cases) {
        kxtest::ServicesRig rig;
        rig.Build([&](Drovane::ServicesManager& m) {
            m.GetCoinManager()->minRewardedCoins = c.min;
            m.GetCoinManager()->maxRewardedCoins = c.max;
        });
        platform::ScriptedRandom random;
        random.ExpectInt(c.min, c.max, c.drawn);
        rig.engine.SetRandomSource(&random);
        EXPECT_EQ(rig.Coins().GetRewardedCoins(), c.expected) << c.min << ".." << c.max << " drew " << c.drawn;
        EXPECT_TRUE(random.Failures().empty()) << random.Failures().front();
        EXPECT_EQ(random.Remaining(), 0u);
        rig.engine.SetRandomSource(nullptr);
    }
}

TEST(CoinManagerTest, CounterValueRoundsHalvesToEven) {
    struct Case {
        int start, target;
        float f;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, 5, 0.5f, 2},   {0, 7, 0.5f, 4},      {0, -5, 0.5f, -2},
        {10, 0, 0.25f, 8}, {40, 140, 1.0f, 140}, {40, 140, 0.0f, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinManager::CounterValue(c.start, c.target, c.f), c.expected)
            << c.start << "→" << c.target << " at " << c.f;
}

// 100 coins onto 40 with a 0.25 s delay at 1/64 s frames: the sound at once, nothing for 16 frames,
// then u = k/16 over frames 16..31, f = u(2 − u), and exactly 140 on the last step.
TEST(CoinManagerTest, IncreaseTotalPlaysTheSoundWaitsThenEasesOutToTheExactTarget) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(40);

    coins.IncreaseTotalCoins(100, 0.25f);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 1u) << "the sound comes before the delay";
    rig.Tick(15);
    EXPECT_EQ(coins.TotalCoins(), 40) << "the delay is not over";

    // Hand values of 40 + 100·k(32 − k)/256, rounded.
    const std::vector<std::pair<int, int>> expected = {{1, 52},   {2, 63},   {4, 84},  {8, 115},
                                                       {12, 134}, {15, 140}, {16, 140}};
    int k = 0;
    for (const auto& [step, value] : expected) {
        rig.Tick(step - k);
        k = step;
        EXPECT_EQ(coins.TotalCoins(), value) << "step " << step;
        EXPECT_EQ(rig.store.GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS), value) << "each step is stored";
    }
    EXPECT_EQ(coins.RoutineCount(), 1) << "the last step still waits its frame";
    rig.Tick();
    EXPECT_EQ(coins.RoutineCount(), 0);
    EXPECT_EQ(coins.TotalCoins(), 140);
}

TEST(CoinManagerTest, IrregularFrameTimesStillEndOnTheTarget) {
    kxtest::ServicesRig rig;
    rig.Build();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(40);
    coins.IncreaseTotalCoins(100, 0.25f);
    const std::vector<float> dts = {0.1f, 0.07f, 0.13f, 0.011f, 0.2f, 0.033f, 0.05f, 0.3f};
    int last = 40;
    for (float dt : dts) {
        rig.engine.Tick(dt);
        EXPECT_GE(coins.TotalCoins(), last) << "an increase never goes down";
        last = coins.TotalCoins();
    }
    EXPECT_EQ(coins.TotalCoins(), 140);
}

TEST(CoinManagerTest, RemovalIsSilentTakesAFifteenthSecondAndMayGoBelowZero) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(30);
    coins.RemoveTotalCoins(100, 0.15f);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot), 0u);
    // 0.15 s is 9.6 frames: the delay is over on the 10th frame after the call, and the run reaches
    // u = 1 on its 10th step, 9 frames later.
    rig.Tick(9);
    EXPECT_EQ(coins.TotalCoins(), 30);
    rig.Tick();
    EXPECT_LT(coins.TotalCoins(), 30);
    rig.Tick(9);
    EXPECT_EQ(coins.TotalCoins(), -70);
}

// What a purchase may spend is the total less every removal still owed: all of one in its delay, the
// rest of one counting down. So it reads the same on every frame of two removals, and an increase still
// running is not counted on.
TEST(CoinManagerTest, SpendableTotalLeavesOutRemovalsStillRunning) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(250);
    coins.RemoveTotalCoins(100, 0.5f);
    coins.RemoveTotalCoins(30, 0.0f);
    coins.IncreaseTotalCoins(500, 2.0f);
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(coins.SpendableTotalCoins(), 120) << "frame " << frame << ", total " << coins.TotalCoins();
        rig.Tick();
    }
    EXPECT_EQ(coins.TotalCoins(), 120);
    EXPECT_EQ(coins.RunningCounterCount(), 1) << "only the increase is left";
}

TEST(CoinManagerTest, StartIsReadAfterTheDelaySoACounterBuildsOnAnotherOnesWrites) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();

    coins.SetTotalCoins(10);
    coins.IncreaseTotalCoins(5, 0.25f);
    coins.SetTotalCoins(500);  // changed while the first counter waits
    rig.Tick(40);
    EXPECT_EQ(coins.TotalCoins(), 505);

    // Two counters on the collected coins: the second starts after frame 4 of the first, so it
    // reads the first one's frame-5 value (0 + 100·5·27/256 = 52.7 → 53) and, writing after it in
    // every frame, decides the result.
    coins.SetCollectedCoins(0);
    coins.IncreaseCollectedCoins(100, 0.0f);
    rig.Tick(4);
    coins.IncreaseCollectedCoins(100, 0.0f);
    rig.Tick(40);
    EXPECT_EQ(coins.CollectedCoins(), 153);
    EXPECT_EQ(rig.Audio().CountOf(AudioEvent::Type::OneShot, "rewarded"), 3u);
}

TEST(CoinManagerTest, CountersKeepRunningAcrossSceneLoads) {
    kxtest::ServicesRig rig;
    rig.engine.RegisterScene("Home", [](platform::Engine& e) { e.CreateObject("HomeOnly"); });
    rig.Build();
    rig.Tick();
    rig.Coins().SetTotalCoins(0);
    rig.Coins().IncreaseTotalCoins(60, 0.1f);
    rig.Tick(3);
    rig.engine.LoadScene("Home");
    rig.Tick(40);
    ASSERT_NE(rig.engine.Find("HomeOnly"), nullptr);
    EXPECT_EQ(rig.Coins().TotalCoins(), 60);
}

// Leaving the app while the wallet still owes coins: a claim's increase of the total (0.25 s delay)
// and a doubled level's increase of the collected coins (0.5 s delay) both end at their targets by
// the time the store flushes, and coming back writes nothing more.
struct LeaveCase {
    const char* name;
    int framesBeforeLeaving;
    bool quit;  // else the app goes to the background and returns
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class CoinManagerLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(CoinManagerLeaving, EveryRunningCounterWritesItsFinalValueBeforeTheFlush) {
    const LeaveCase& c = GetParam();
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(40);
    coins.SetCollectedCoins(12);
    coins.IncreaseTotalCoins(100, 0.25f);
    coins.IncreaseCollectedCoins(12, 0.5f);
    rig.Tick(c.framesBeforeLeaving);
    int flushedTotal = -1, flushedCollected = -1;
    rig.engine.SetFlushHook([&] {
        flushedTotal = rig.store.GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, -1);
        flushedCollected = coins.CollectedCoins();
    });

    if (c.quit)
        rig.engine.Quit();
    else
        rig.engine.SetPaused(true);
    EXPECT_EQ(flushedTotal, 140);
    EXPECT_EQ(flushedCollected, 24);
    EXPECT_EQ(coins.RunningCounterCount(), 0);
    if (c.quit) return;

    rig.engine.SetPaused(false);
    for (int frame = 0; frame < 60; ++frame) {
        rig.Tick();
        ASSERT_EQ(coins.TotalCoins(), 140) << "frame " << frame << " after coming back";
        ASSERT_EQ(coins.CollectedCoins(), 24) << "frame " << frame << " after coming back";
    }
    EXPECT_EQ(coins.RoutineCount(), 0);
}

// At 1/64 s: the total counts over frames 16..31, the collected coins over frames 32..47.
INSTANTIATE_TEST_SUITE_P(Moments, CoinManagerLeaving,
                         ::testing::Values(LeaveCase{"PauseWhileBothWait", 3, false},
                                           LeaveCase{"PauseWhileTheTotalCounts", 20, false},
                                           LeaveCase{"PauseWhileTheCollectedCoinsCount", 40, false},
                                           LeaveCase{"QuitWhileBothWait", 3, true},
                                           LeaveCase{"QuitWhileTheTotalCounts", 20, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CoinManagerTest, ACounterInItsDelayBuildsOnTheOnesSettledBeforeIt) {
    kxtest::ServicesRig rig;
    rig.Build();
    rig.Tick();
    CoinManager& coins = rig.Coins();
    coins.SetTotalCoins(0);
    coins.IncreaseTotalCoins(50, 0.25f);  // a daily reward
    rig.Tick(20);                         // counting by now
    coins.IncreaseTotalCoins(120, 0.5f);  // free coins for a video, still waiting when the app leaves
    coins.RemoveTotalCoins(30, 0.0f);     // started but not yet stepped
    rig.engine.SetPaused(true);
    EXPECT_EQ(coins.TotalCoins(), 140) << "50, then 120 on top, then 30 off";
}

}  // namespace
