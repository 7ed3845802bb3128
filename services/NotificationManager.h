// The reminders while the player is away: come back daily, and the daily reward is ready.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace Drovane {

// Lives on the services object. Registers its two channels on its first frame and, every time the
// app goes to the background, takes back everything and schedules both reminders afresh; coming back
// changes nothing, so what the last pause scheduled still fires.
class NotificationManager : public platform::Behaviour<NotificationManager> {
public:
    std::string dailyNotificationTitle = "Hey. What's up !!!";
    std::string dailyNotificationText = "Come back. There are new levels !!!";
    // Seconds from the pause to the daily reminder.
    int fireTime = 86400;
    std::string dailyRewardNotificationTitle = "Hey. What's up !!!";
    std::string dailyRewardNotificationText = "Your reward is ready. Claim it now !!!";
    std::string dailyNotificationChanelID = "daily_notification_chanel_id";
    std::string dailyRewardNotificationChanelID = "reward_coins_notification_chanel_id";

    // The channels' names and their shared description, as the system's settings show them.
    static constexpr const char* kDailyChannelName = "Daily Notification Channel";
    static constexpr const char* kRewardChannelName = "Rewar Coins Notification Channel";
    static constexpr const char* kChannelDescription = "Generic Notifications";
    // The icon resource both reminders show, small and large.
    static constexpr const char* kIconName = "icon";
    // Bounds of the reward reminder's delay, in seconds.
    static constexpr int kMinRewardDelay = 30;
    static constexpr int kMaxRewardDelay = 86400;

    // The reward reminder's delay for the seconds left until the reward is due.
    static int RewardReminderDelay(int secondsTillReward);

    // Clears what an earlier launch left and registers both channels.
    void OnStarted() override;
    // Going to the background: clears everything, then schedules the daily and the reward reminder.
    void OnAppPause(bool paused) override;
};

}  // namespace Drovane
