// Pending reminders ordered by their wall-clock fire time.
#include "platform/notify/ReminderSchedule.h"

#include <algorithm>

namespace platform {

// Pending reminders stay in the order they were added and are sorted only when taken out.
// SecondsUntilNext and TakeDue both compare WallSeconds with a time the caller passes in, so no
// clock is read here. Add does not check that a reminder's channel is registered.
void ReminderSchedule::RegisterChannel(const NotificationChannel& channel) {
    for (NotificationChannel& known : channels_)
        if (known.id == channel.id) {
            // Overwriting in place keeps the channel's position from its first registration.
            known = channel;
            return;
        }
    channels_.push_back(channel);
}

const NotificationChannel* ReminderSchedule::FindChannel(const std::string& id) const {
    for (const NotificationChannel& known : channels_)
        if (known.id == id) return &known;
    return nullptr;
}

void ReminderSchedule::Add(Reminder reminder) { pending_.push_back(std::move(reminder)); }

std::vector<ReminderSchedule::Reminder> ReminderSchedule::TakeDue(const LocalDateTime& now) {
    std::vector<Reminder> due;
    if (pending_.empty()) return due;
    const double at = now.WallSeconds();
    // Both groups keep their order, so what remains pending is still in scheduling order. With
    // fire times 30, 10, 50, 20 and `at` 30, the due part is 30, 10, 20 and 50 stays.
    const auto firstLater = std::stable_partition(pending_.begin(), pending_.end(), [at](const Reminder& r) {
        return r.notification.fireTime.WallSeconds() <= at;
    });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    // Stable, so reminders with equal fire times come out in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const Reminder& a, const Reminder& b) {
        return a.notification.fireTime.WallSeconds() < b.notification.fireTime.WallSeconds();
    });
    return due;
}

std::optional<double> ReminderSchedule::SecondsUntilNext(const LocalDateTime& now) const {
    if (pending_.empty()) return std::nullopt;
    double earliest = pending_.front().notification.fireTime.WallSeconds();
    for (const Reminder& r : pending_) earliest = std::min(earliest, r.notification.fireTime.WallSeconds());
    return std::max(0.0, earliest - now.WallSeconds());
}

}  // namespace platform
