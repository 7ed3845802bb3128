// The headless notification service: keeps every call and shows reminders at their time into a list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/notify/INotificationBackend.h"
#include "platform/notify/ReminderSchedule.h"

namespace platform {

// Records calls in order, schedules like a device would and, when pumped, moves the reminders whose
// time has come on the installed local clock to the shown list.
class RecordingNotificationBackend final : public INotificationBackend {
public:
    // Which operation a recorded call was.
    enum class CallKind { CancelAllDisplayed, CancelAllScheduled, RegisterChannel, Send };
    // One call as received (only the fields of its kind are set).
    struct Call {
        CallKind kind;
        NotificationChannel channel;
        LocalNotification notification;
        std::string channelId;
    };

    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const LocalNotification& notification, const std::string& channelId) override;
    void Pump() override;
    std::optional<double> SecondsUntilNextFire() const override;

    // Every call so far, oldest first.
    const std::vector<Call>& Calls() const { return calls_; }
    // Reminders still waiting for their time, in the order scheduled.
    const std::vector<ReminderSchedule::Reminder>& Scheduled() const { return schedule_.Pending(); }
    // Reminders shown and not taken back, in the order shown.
    const std::vector<ReminderSchedule::Reminder>& Displayed() const { return displayed_; }
    // The channels registered, first registration order.
    const std::vector<NotificationChannel>& Channels() const { return schedule_.Channels(); }
    // Forgets calls, channels, scheduled and shown reminders.
    void Clear();

private:
    std::vector<Call> calls_;
    ReminderSchedule schedule_;
    std::vector<ReminderSchedule::Reminder> displayed_;
};

}  // namespace platform
