// The notifications waiting for their fire time and the channels they go out on, for backends that
// must show reminders themselves (a desktop has no scheduler that outlives the game).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/notify/INotificationBackend.h"

namespace platform {

// Keeps channels by id and pending reminders in the order they were scheduled.
class ReminderSchedule {
public:
    // A scheduled notification and its channel.
    struct Reminder {
        std::string channelId;
        LocalNotification notification;
    };

    // Adds a channel, or replaces the one of the same id.
    void RegisterChannel(const NotificationChannel& channel);
    // The channel of that id, or nullptr when none was registered.
    const NotificationChannel* FindChannel(const std::string& id) const;
    // Every registered channel, in the order first registered.
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    // Schedules a reminder.
    void Add(Reminder reminder);
    // Forgets every pending reminder.
    void Clear() { pending_.clear(); }
    // The pending reminders, in the order they were scheduled.
    const std::vector<Reminder>& Pending() const { return pending_; }
    // Removes and returns the reminders due at `now` (fire time not after it), earliest first.
    std::vector<Reminder> TakeDue(const LocalDateTime& now);
    // Seconds from `now` to the earliest fire time (0 when one is due); none when nothing is pending.
    std::optional<double> SecondsUntilNext(const LocalDateTime& now) const;

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Reminder> pending_;
};

}  // namespace platform
