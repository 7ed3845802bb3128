// The daily reward screen as a player meets it: taps through the UI's hit-testing at 1/64 s frames on a
// set wall clock, over the services object and the screens the scenes build with the shipped cycle.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>

#include "platform/store/SqliteProgressStore.h"
#include "platform/ui/UiGroup.h"
#include "tests/platform/ScratchDir.h"
#include "tests/views/DailyRewardScreenFixture.h"

namespace {

using Drovane::PlayerPrefsKeys;
using kxtest::DailyRewardScreen;
using kxtest::kDay;
using platform::PlayerPrefs;

// Checks the item list that the first showing builds against the shipped cycle, then shows the
// screen a second time to see that the list is not rebuilt.
TEST_F(DailyRewardScreen, OneItemPerDayBuiltOnceWithItsLabelAndCoins) {
    Start();
    ASSERT_EQ(static_cast<int>(view->listDailyRewardItemController.size()), CycleLength());
    for (int day = 0; day < CycleLength(); ++day) {
        const Drovane::DailyRewardItemController& item = *view->listDailyRewardItemController[static_cast<size_t>(day)];
        EXPECT_EQ(item.rewardDayTxt->Text(), "DAY " + std::to_string(day + 1));
        EXPECT_EQ(item.rewardedCoinTxt->Text(), std::to_string(Coins(day)));
        // Comparing addresses of the game objects proves each item is a direct child of the items
        // panel, not merely somewhere below it.
        EXPECT_EQ(&item.Owner().transform().Parent()->Owner(), &view->dailyrewardItemsPanelTrans->Owner());
        EXPECT_TRUE(item.Owner().ActiveSelf());
    }
    // This has to be a copy: a reference would compare the list with itself below, and items
    // rebuilt by the second showing would go unnoticed.
    const auto first = view->listDailyRewardItemController;
    manager->OnShowView(Drovane::LOADING_VIEW);
    Show();
    EXPECT_EQ(view->listDailyRewardItemController, first) << "later showings reuse the items";
}

// With no claim stored the first day is due immediately. The test then follows one claim through
// two stages: what the click changes at once, and what changes only when the wallet's counter
// ends.
TEST_F(DailyRewardScreen, TheFirstClaimIsDueAtOncePaysAfterTheCounterAndGivesWayToTheCountdown) {
    Start();
    EXPECT_TRUE(ClaimShown());
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(RewardLabel(), std::to_string(Coins(0)));
    EXPECT_EQ(Balance(), "40");
    EXPECT_EQ(Marks(), FirstMarked(0));

    Tap(view->claimButton);
    // Recorded, relabelled and marked by the click itself; the coins come with the counter.
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD), "2026:3:7:9:5:12");
    // The stored index names the next day to pay, counted from 0, so claiming day 1 leaves 1. The
    // label already shows that next day's coins.
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(RewardLabel(), std::to_string(Coins(1)));
    EXPECT_EQ(Marks(), FirstMarked(1));
    EXPECT_FALSE(ClaimShown());
    EXPECT_TRUE(CountdownShown());
    // The parts of the countdown are not padded with zeros. The wall clock moves only through
    // clock.Advance, so the frames ticked here do not shorten it.
    EXPECT_EQ(Countdown(), "24:0:0");
    // 14 frames are about 0.22 s, and even with the tap's release frame added they stay under the
    // 16 frames of the 0.25 s delay.
    Tick(14);
    EXPECT_EQ(Wallet().TotalCoins(), 40) << "the counter's delay is not over";
    LetTheCounterRun();
    EXPECT_EQ(Wallet().TotalCoins(), 40 + Coins(0));
    EXPECT_EQ(Balance(), std::to_string(40 + Coins(0)));
}

// The screen some time after the first claim: the countdown while less than a day has passed on the
// wall clock, else the claim, which pays the second day however many days were skipped.
struct LaterVisit {
    const char* name;
    // Moves the wall clock, not the frames; a negative value sets it back.
    double secondsAfterClaim;
    const char* countdown;  // nullptr when the reward is due
};

// Makes GoogleTest print the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const LaterVisit& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DailyRewardLaterVisit : public DailyRewardScreen, public ::testing::WithParamInterface<LaterVisit> {};

// The first claim is finished completely before the clock moves, so the later balance is made up
// of whole rewards: 40, day 1 and, when due, day 2.
TEST_P(DailyRewardLaterVisit, CountdownUntilADayHasPassedThenTheNextDayPays) {
    const LaterVisit& c = GetParam();
    Start();
    Tap(view->claimButton);
    LetTheCounterRun();
    clock.Advance(c.secondsAfterClaim);
    Tick();
    if (c.countdown) {
        EXPECT_FALSE(ClaimShown());
        EXPECT_TRUE(CountdownShown());
        EXPECT_EQ(Countdown(), c.countdown);
        return;
    }
    ASSERT_TRUE(ClaimShown());
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(RewardLabel(), std::to_string(Coins(1)));
    Tap(view->claimButton);
    LetTheCounterRun();
    EXPECT_EQ(Wallet().TotalCoins(), 40 + Coins(0) + Coins(1));
    EXPECT_EQ(Marks(), FirstMarked(2));
    EXPECT_EQ(Countdown(), "24:0:0");
}

// A started second counts as a whole one, so 0.5 s left reads 0:0:1. Setting the clock back an
// hour would leave 25 hours by plain subtraction, but the countdown stops at 24:0:0. Exactly one
// day is already due.
INSTANTIATE_TEST_SUITE_P(Visits, DailyRewardLaterVisit,
                         ::testing::Values(LaterVisit{"RightAway", 0.0, "24:0:0"},
                                           LaterVisit{"AnHourLater", 3600.0, "23:0:0"},
                                           LaterVisit{"HalfASecondShortOfADay", kDay - 0.5, "0:0:1"},
                                           LaterVisit{"ClockSetBackAnHour", -3600.0, "24:0:0"},
                                           LaterVisit{"ADayLater", kDay, nullptr},
                                           LaterVisit{"ThreeDaysAndFiveHoursLater", 3 * kDay + 5 * 3600.0, nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

// Walks the whole cycle, one day per step, then crosses the restart in two moves of the clock to
// tell apart what the last claim changes and what the restart changes.
TEST_F(DailyRewardScreen, TheLastDaysMarksStayUntilTheCycleRestartsAndClearAtThatStep) {
    Start();
    int paid = 0;
    for (int day = 0; day < CycleLength(); ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        // The first day needs no waiting, so the clock moves only from the second day on.
        if (day > 0) {
            clock.Advance(kDay);
            Tick();
        }
        ASSERT_TRUE(ClaimShown());
        EXPECT_EQ(RewardLabel(), std::to_string(Coins(day)));
        Tap(view->claimButton);
        LetTheCounterRun();
        paid += Coins(day);
        EXPECT_EQ(Wallet().TotalCoins(), 40 + paid);
        EXPECT_EQ(Marks(), FirstMarked(day + 1));
    }
    // Compares the running total with the sum over the configured rewards, so a day left out or
    // paid twice would show.
    EXPECT_EQ(paid, std::accumulate(data->DailyRewards().begin(), data->DailyRewards().end(), 0,
                                    [](int sum, const auto& d) { return sum + d.CoinAmount(); }));
    EXPECT_EQ(RewardLabel(), std::to_string(Coins(0))) << "after the last day the first day's coins show";

    // The two advances, a day less 0.5 s and then 0.5 s, add up to exactly one day, which puts the
    // restart in the single frame after the second.
    clock.Advance(kDay - 0.5);
    Tick();
    EXPECT_EQ(Countdown(), "0:0:1");
    EXPECT_EQ(Marks(), FirstMarked(CycleLength())) << "every mark stays until the next reward is due";
    clock.Advance(0.5);
    Tick();
    EXPECT_TRUE(ClaimShown());
    EXPECT_EQ(Marks(), FirstMarked(0)) << "the restart clears them in the frame it happens";
    // With the index back at 0, the next tap pays the first day's coins again and sets one mark.
    EXPECT_EQ(StoredIndex(), 0);
    Tap(view->claimButton);
    LetTheCounterRun();
    EXPECT_EQ(Wallet().TotalCoins(), 40 + paid + Coins(0));
    EXPECT_EQ(Marks(), FirstMarked(1));
}

// The progress is written straight into the store, first before the screen exists and later while
// it is open, to show that the marks come from stored values and not from taps.
TEST_F(DailyRewardScreen, MarksFollowTheStoredIndexAndARestartClearsThemWhileTheScreenIsClosed) {
    // Three claims made on an earlier run, the latest an hour ago.
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 3);
    // One hour before the fixture's clock at 9:05:12, hence 23 hours left. Both values must be
    // stored before Start, which builds the services and shows the screen.
    PlayerPrefs::SetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD, "2026:3:7:8:5:12");
    Start();
    EXPECT_EQ(Marks(), FirstMarked(3));
    EXPECT_EQ(Countdown(), "23:0:0");

    // The cycle's last day claimed, then the screen closed.
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, CycleLength());
    // The flag goes with an index equal to the cycle length: together they describe a finished
    // cycle whose restart is still to come. The screen is closed and shown again to pick them up.
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, 1);
    manager->OnShowView(Drovane::LOADING_VIEW);
    Show();
    EXPECT_EQ(Marks(), FirstMarked(CycleLength()));
    manager->OnShowView(Drovane::LOADING_VIEW);
    Tick();
    ASSERT_FALSE(view->Owner().ActiveSelf());

    // A day on, another screen asks the schedule (as the home screen does when it opens).
    clock.Advance(kDay);
    // The query itself carries out the restart: 25 hours have passed since the stored time, and
    // the marks are clear right after the call, with no frame ticked and the screen still
    // inactive.
    EXPECT_EQ(Schedule().TimeRemainsTillNextReward(), 0);
    EXPECT_EQ(Marks(), FirstMarked(0));
    Show();
    EXPECT_EQ(Marks(), FirstMarked(0));
    EXPECT_EQ(RewardLabel(), std::to_string(Coins(0)));
}

// Leaving the app between the claim and the end of its counter keeps both the claim and its coins
// in the player's file.
struct LeaveDuringClaim {
    const char* name;
    // Counted from the end of the tap, in 1/64 s frames.
    int framesAfterTheClaim;
    bool quit;
};

void PrintTo(const LeaveDuringClaim& c, std::ostream* os) { *os << c.name; }

class DailyRewardLeaving : public DailyRewardScreen, public ::testing::WithParamInterface<LeaveDuringClaim> {};

// Runs the screen on a real file, leaves in the middle of the counter, and reads the file back
// through a second store.
TEST_P(DailyRewardLeaving, TheCoinsOfARecordedClaimReachTheFile) {
    const LeaveDuringClaim& c = GetParam();
    platform::store_test::ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    {
        platform::SqliteProgressStore file(dir / "progress.db");
        // Replaces the fixture's memory store before Start, so that all the progress of this run
        // goes to the file.
        PlayerPrefs::Install(&file);
        Start();
        Tap(view->claimButton);
        Tick(c.framesAfterTheClaim);
        ASSERT_LT(Wallet().TotalCoins(), 40 + Coins(0)) << "the counter has not ended yet";
        // No frame follows either call, so the pending coins must be written within the call
        // itself.
        if (c.quit)
            engine.Quit();
        else
            engine.SetPaused(true);
        // The file store ends with this block while the engine and its objects live on, so the
        // preferences have to be pointed at another store first.
        PlayerPrefs::Install(&memory);
    }
    // A new store sees only what reached the disk. The default of -1 tells a missing key from a
    // stored 0.
    platform::SqliteProgressStore reopened(dir / "progress.db");
    EXPECT_EQ(reopened.GetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, -1), 1);
    EXPECT_EQ(reopened.GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, -1), 40 + Coins(0));
}

INSTANTIATE_TEST_SUITE_P(Moments, DailyRewardLeaving,
                         ::testing::Values(LeaveDuringClaim{"PauseInTheDelay", 5, false},
                                           LeaveDuringClaim{"PauseWhileCounting", 22, false},
                                           LeaveDuringClaim{"QuitInTheDelay", 5, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DailyRewardScreen, WithThePlaceholderNetworkTheFreeCoinsButtonShowsButCannotBePressed) {
    Start();
    platform::UiButton& freeCoins = *view->freeCoinsButton;
    EXPECT_TRUE(freeCoins.Owner().ActiveInHierarchy());
    EXPECT_FALSE(freeCoins.IsInteractableInHierarchy());
    Tap(view->freeCoinsButton);
    // 120 frames are almost 1.9 s, longer than the one second a watched video needs to pay out, so
    // a late payment would be caught too.
    Tick(120);
    EXPECT_EQ(Wallet().TotalCoins(), 40);
}

TEST_F(DailyRewardScreen, AWatchedVideoPaysFreeCoinsAndTheButtonWaitsForTheNextShowing) {
    Start(true);
    ASSERT_TRUE(view->freeCoinsButton->IsInteractableInHierarchy());
    Tap(view->freeCoinsButton);
    EXPECT_FALSE(view->freeCoinsButton->IsInteractableInHierarchy());
    const std::string reward = RewardLabel();
    // The video closes 0.25 s after the show, the policy pays after 0.5 s, the counter runs 0.25 s.
    Tick(90);
    // The 90 frames give about 1.4 s for the one second of waiting and counting. The amount is not
    // fixed, so the test accepts any multiple of 5 from 100 to 145.
    const int paid = Wallet().TotalCoins() - 40;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 145);
    EXPECT_EQ(paid % 5, 0);
    EXPECT_EQ(RewardLabel(), reward) << "the day's reward is not touched";
    EXPECT_FALSE(view->freeCoinsButton->IsInteractableInHierarchy());
    // Payment alone does not bring the button back; it takes closing the screen and showing it
    // again.
    manager->OnShowView(Drovane::LOADING_VIEW);
    Show();
    EXPECT_TRUE(view->freeCoinsButton->IsInteractableInHierarchy());
}

TEST_F(DailyRewardScreen, ShowingFadesTheScreenInAndClosingHidesIt) {
    Start();
    // Start has already ticked one frame of the showing, so the fade has begun but is still near
    // its start.
    EXPECT_GT(view->canvasGroup->alpha, 0.0f);
    EXPECT_LT(view->canvasGroup->alpha, 0.5f);
    Tick(47);  // 0.75 s from the showing
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha, 1.0f);
    // Closing takes effect within the call, with no frame in between, and puts the alpha back to 0
    // for the next fade.
    manager->OnShowView(Drovane::LOADING_VIEW);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->canvasGroup->alpha, 0.0f);
}

}  // namespace
