// The reminders' rules on the recording notification service at a set clock: channels at launch, both
// reminders with their texts and fire times at every pause, nothing on coming back.
#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notify/RecordingNotificationBackend.h"
#include "tests/services/NotificationRig.h"

namespace Drovane::notify_test {
namespace {

using platform::LocalDateTime;
using Backend = platform::RecordingNotificationBackend;
using Kind = Backend::CallKind;

// These tests drive the reminders through engine frames, pauses and resumes, then read back what
// the recording backend received. The first frame clears old notifications and registers the
// channels; each pause clears again and sends a daily and a reward reminder. Time moves only when
// a test advances the rig's clock, so fire times can be compared exactly as seconds after the
// rig's start. The two ids here tell the reminders apart in the backend's lists.
constexpr const char* kDailyChannel = "daily_notification_chanel_id";
constexpr const char* kRewardChannel = "reward_coins_notification_chanel_id";

class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() : rig(backend) {}

    // Reduces the recorded calls to their kinds in the order made, so one vector comparison checks
    // both the number of calls and their sequence.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const Backend::Call& call : backend.Calls()) kinds.push_back(call.kind);
        return kinds;
    }
    // The scheduled reminder on a channel; fails the test when there is not exactly one.
    const platform::ReminderSchedule::Reminder* ScheduledOn(const std::string& channel) const {
        // The loop counts every match instead of stopping at the first, which lets a duplicate
        // fail the check below. With no match the result stays null, and EXPECT_EQ does not end
        // the test, so a caller has to check before dereferencing.
        const platform::ReminderSchedule::Reminder* found = nullptr;
        int count = 0;
        for (const auto& r : backend.Scheduled())
            if (r.channelId == channel) {
                found = &r;
                ++count;
            }
        EXPECT_EQ(count, 1) << "reminders scheduled on " << channel;
        return found;
    }
    // Measures from the rig's start and not from the clock's current reading: after Advance(40.0),
    // a reminder due 30 seconds later reads as 70.
    static double SecondsAfterStart(const LocalDateTime& t) {
        return t.WallSeconds() - NotificationRig::kStart.WallSeconds();
    }

    // The backend must be declared before the rig. Members are built in this order and destroyed
    // in reverse, so the rig can install the backend when it is built, and destroys the engine and
    // uninstalls the backend while it still exists.
    Backend backend;
    NotificationRig rig;
};

TEST_F(NotificationManagerTest, TheFirstFrameClearsEverythingThenRegistersBothChannels) {
    rig.Start();
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::CancelAllDisplayed, Kind::CancelAllScheduled, Kind::RegisterChannel,
                                          Kind::RegisterChannel}));
    const auto& channels = backend.Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].id, kDailyChannel);
    EXPECT_EQ(channels[0].name, "Daily Notification Channel");
    EXPECT_EQ(channels[1].id, kRewardChannel);
    EXPECT_EQ(channels[1].name, "Rewar Coins Notification Channel");
    for (const platform::NotificationChannel& c : channels) {
        EXPECT_EQ(c.description, "Generic Notifications");
        EXPECT_EQ(c.importance, platform::NotificationImportance::Default);
        EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
        EXPECT_EQ(c.lockScreenVisibility, platform::LockScreenVisibility::Private);
    }
    // More frames register nothing more.
    rig.engine->Tick(1.0f / 60.0f);
    // Two cancels and two registrations make the four calls; a second frame must leave that count
    // unchanged.
    EXPECT_EQ(backend.Calls().size(), 4u);
}

// How far away the next reward is at the pause, and when its reminder must fire.
struct RewardDelayCase {
    const char* name;
    bool claimed;
    // Counted back from the clock's reading, so a negative number puts the claim in the future.
    // Unused when claimed is false.
    double claimedSecondsAgo;
    // The rows show the time left until a day after the claim, held between 30 and 86400 seconds.
    // A claim 86399 seconds ago leaves 1 second, raised to 30; one 50400 seconds ago leaves 36000,
    // kept as is; one two days ahead leaves three days, cut to 86400.
    double expectedDelay;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class RewardReminderDelay : public NotificationManagerTest, public ::testing::WithParamInterface<RewardDelayCase> {};

TEST_P(RewardReminderDelay, APauseSchedulesTheDailyAndTheRewardReminder) {
    const RewardDelayCase& c = GetParam();
    // The claim is stored before the first frame, so it is already in place when the services
    // start running.
    if (c.claimed) rig.ClaimedSecondsAgo(c.claimedSecondsAgo);
    rig.Start();
    // Drops the launch calls, so the list checked next holds only what the pause did.
    backend.Clear();
    rig.Pause();
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::CancelAllDisplayed, Kind::CancelAllScheduled, Kind::Send, Kind::Send}));
    ASSERT_EQ(backend.Scheduled().size(), 2u);
    EXPECT_EQ(backend.Scheduled()[0].channelId, kDailyChannel);

    const auto* daily = ScheduledOn(kDailyChannel);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->notification.title, "Hey. What's up !!!");
    EXPECT_EQ(daily->notification.text, "Come back. There are new levels !!!");
    EXPECT_DOUBLE_EQ(SecondsAfterStart(daily->notification.fireTime), 86400.0);

    const auto* reward = ScheduledOn(kRewardChannel);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->notification.title, "Hey. What's up !!!");
    EXPECT_EQ(reward->notification.text, "Your reward is ready. Claim it now !!!");
    EXPECT_DOUBLE_EQ(SecondsAfterStart(reward->notification.fireTime), c.expectedDelay);

    for (const auto* r : {daily, reward}) {
        EXPECT_EQ(r->notification.smallIcon, "icon");
        EXPECT_EQ(r->notification.largeIcon, "icon");
    }
}

// A clock set back before the latest claim holds the reward a full day away, however far back it went.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardReminderDelay,
    ::testing::Values(RewardDelayCase{"NeverClaimedFiresAfterThirtySeconds", false, 0.0, 30.0},
                      RewardDelayCase{"OverdueFiresAfterThirtySeconds", true, 3.0 * 86400.0, 30.0},
                      RewardDelayCase{"OneSecondLeftStillWaitsThirty", true, 86399.0, 30.0},
                      RewardDelayCase{"TenHoursLeftFiresAfterTenHours", true, 86400.0 - 36000.0, 36000.0},
                      RewardDelayCase{"DaysAwayFiresAfterADay", true, -2.0 * 86400.0, 86400.0}),
    [](const ::testing::TestParamInfo<RewardDelayCase>& param) { return std::string(param.param.name); });

TEST_F(NotificationManagerTest, TwoPausesLeaveOnlyTheSecondPairScheduled) {
    rig.Start();
    rig.Pause();
    rig.Resume();
    // Moving the clock between the pauses gives the two pairs different fire times, so a leftover
    // from the first pair cannot pass for one of the second.
    rig.clock.Advance(40.0);
    rig.Pause();
    ASSERT_EQ(backend.Scheduled().size(), 2u);
    // The second pause happens at 40 seconds, so the daily reminder is due at 86440 and the
    // reward, never claimed, at 70.
    EXPECT_DOUBLE_EQ(SecondsAfterStart(ScheduledOn(kDailyChannel)->notification.fireTime), 40.0 + 86400.0);
    EXPECT_DOUBLE_EQ(SecondsAfterStart(ScheduledOn(kRewardChannel)->notification.fireTime), 40.0 + 30.0);
}

TEST_F(NotificationManagerTest, ComingBackCancelsNothingAndTheReminderStillFires) {
    rig.Start();
    rig.Pause();
    const std::size_t calls = backend.Calls().size();
    rig.Resume();
    rig.engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(backend.Calls().size(), calls);

    // No claim is stored, so the reward reminder is due 30 seconds after the pause. Pumping at 29
    // and again at 30 seconds pins the moment from both sides.
    rig.clock.Advance(29.0);
    platform::Notifications::Pump();
    EXPECT_TRUE(backend.Displayed().empty());
    rig.clock.Advance(1.0);
    platform::Notifications::Pump();
    ASSERT_EQ(backend.Displayed().size(), 1u);
    EXPECT_EQ(backend.Displayed()[0].channelId, kRewardChannel);
    EXPECT_EQ(backend.Scheduled().size(), 1u);  // the daily one waits for its day

    // The next pause takes the shown one back and schedules a fresh pair.
    rig.Pause();
    EXPECT_TRUE(backend.Displayed().empty());
    EXPECT_EQ(backend.Scheduled().size(), 2u);
}

}  // namespace
}  // namespace Drovane::notify_test
