// The static entry point through which game code schedules reminders and the frame loops pump them.
#pragma once

#include <optional>
#include <string>

#include "platform/notify/INotificationBackend.h"

namespace platform {

class RecordingNotificationBackend;

// Routes every call to the installed backend; with none installed a private recording one answers,
// so headless runs and tests can read what was scheduled.
class Notifications {
public:
    Notifications() = delete;

    // Routes later calls to backend (not owned; it must outlive its installation); nullptr restores the private one.
    static void Install(INotificationBackend* backend);
    // The backend calls are routed to right now.
    static INotificationBackend& Backend();
    // The private recording backend (what was scheduled while nothing else was installed).
    static RecordingNotificationBackend& Fallback();

    // Takes back every notification already shown.
    static void CancelAllDisplayed();
    // Forgets every notification not yet shown.
    static void CancelAllScheduled();
    // Registers a channel.
    static void RegisterChannel(const NotificationChannel& channel);
    // Schedules a notification on a channel.
    static void Send(const LocalNotification& notification, const std::string& channelId);
    // Shows what is due and takes up answers; the loops call it on every pass, paused or not.
    static void Pump();
    // How long a paused loop may wait, in milliseconds: `longestMs`, or less so it wakes when the next reminder is due.
    static int WaitBudgetMs(int longestMs);
};

}  // namespace platform
