// Channel set-up at launch and the two reminders scheduled at every pause.
#include "services/NotificationManager.h"

#include <algorithm>

#include "platform/notify/Notifications.h"
#include "platform/os/LocalClock.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"

namespace Drovane {
namespace {

// Rebuilds the app's pending reminders at each pause: what is displayed or scheduled gets
// cancelled, then a daily reminder is sent and, if a reward service is reachable through
// ServicesManager, a reward reminder too. OnStarted registers the channels under the same id
// fields that the pause later sends to, so those ids have to stay unchanged in between.
void ClearEverything() {
    platform::Notifications::CancelAllDisplayed();
    platform::Notifications::CancelAllScheduled();
}

platform::NotificationChannel Channel(const std::string& id, const char* name) {
    platform::NotificationChannel channel;
    channel.id = id;
    channel.name = name;
    channel.description = NotificationManager::kChannelDescription;
    return channel;
}

platform::LocalNotification Reminder(const std::string& title, const std::string& text,
                                     const platform::LocalDateTime& fireTime) {
    return {title, text, NotificationManager::kIconName, NotificationManager::kIconName, fireTime};
}

}  // namespace

int NotificationManager::RewardReminderDelay(int secondsTillReward) {
    // An overdue reward with -20 seconds left gives 30, 4000 stays 4000, and 100000 is cut to
    // 86400.
    return std::max(std::min(secondsTillReward, kMaxRewardDelay), kMinRewardDelay);
}

void NotificationManager::OnStarted() {
    ClearEverything();
    platform::Notifications::RegisterChannel(Channel(dailyNotificationChanelID, kDailyChannelName));
    platform::Notifications::RegisterChannel(Channel(dailyRewardNotificationChanelID, kRewardChannelName));
}

void NotificationManager::OnAppPause(bool paused) {
    if (!paused) return;
    ClearEverything();
    // One clock reading serves both reminders, so their delays count from the same moment.
    const platform::LocalDateTime now = platform::LocalClock::Now();
    platform::Notifications::Send(Reminder(dailyNotificationTitle, dailyNotificationText, now.Plus(fireTime)),
                                  dailyNotificationChanelID);
    // Without a reward schedule there is no reward to claim, so no reminder of one.
    const ServicesManager* services = ServicesManager::Instance();
    DailyRewardManager* rewards = services ? services->GetDailyRewardManager() : nullptr;
    // The daily reminder has already been sent here, so leaving early drops the reward reminder
    // alone.
    if (!rewards) return;
    const int delay = RewardReminderDelay(rewards->TimeRemainsTillNextReward());
    platform::Notifications::Send(Reminder(dailyRewardNotificationTitle, dailyRewardNotificationText, now.Plus(delay)),
                                  dailyRewardNotificationChanelID);
}

}  // namespace Drovane
