// The recording notification service of headless runs and rule tests.
#include "platform/notify/RecordingNotificationBackend.h"

namespace platform {

// The cancel, register and send calls are logged in calls_ before they act, so the log still shows
// a request whose effect was later undone. A reminder enters through Send, waits in schedule_ and
// moves to displayed_ once Pump finds it due on LocalClock. Each cancel empties one of those two
// stages and leaves the other alone.
void RecordingNotificationBackend::CancelAllDisplayed() {
    calls_.push_back({CallKind::CancelAllDisplayed, {}, {}, {}});
    displayed_.clear();
}

void RecordingNotificationBackend::CancelAllScheduled() {
    calls_.push_back({CallKind::CancelAllScheduled, {}, {}, {}});
    schedule_.Clear();
}

void RecordingNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    calls_.push_back({CallKind::RegisterChannel, channel, {}, {}});
    schedule_.RegisterChannel(channel);
}

void RecordingNotificationBackend::Send(const LocalNotification& notification, const std::string& channelId) {
    calls_.push_back({CallKind::Send, {}, notification, channelId});
    schedule_.Add({channelId, notification});
}

void RecordingNotificationBackend::Pump() {
    if (schedule_.Pending().empty()) return;
    for (ReminderSchedule::Reminder& due : schedule_.TakeDue(LocalClock::Now())) displayed_.push_back(std::move(due));
}

std::optional<double> RecordingNotificationBackend::SecondsUntilNextFire() const {
    if (schedule_.Pending().empty()) return std::nullopt;
    return schedule_.SecondsUntilNext(LocalClock::Now());
}

void RecordingNotificationBackend::Clear() {
    calls_.clear();
    // A fresh schedule drops the channels as well; schedule_.Clear() would forget only the pending
    // reminders.
    schedule_ = ReminderSchedule{};
    displayed_.clear();
}

}  // namespace platform
