// What the game needs from the system to remind the player at a local date and time while away.
#pragma once

#include <optional>
#include <string>

#include "platform/os/LocalClock.h"

namespace platform {

// How strongly a channel's notifications interrupt, lowest first.
enum class NotificationImportance { None, Low, Default, High };

// How much of a notification shows on a locked screen.
enum class LockScreenVisibility { Public, Private, Secret };

// A named stream of notifications the user can judge as one.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

// One reminder: what it says, its icons (resource names) and when it is shown, on the local wall clock.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
};

// The system's local-notification service. Nothing here may block: the frame loop calls Pump.
class INotificationBackend {
public:
    virtual ~INotificationBackend() = default;
    // Takes back every notification already shown.
    virtual void CancelAllDisplayed() = 0;
    // Forgets every notification not yet shown.
    virtual void CancelAllScheduled() = 0;
    // Registers a channel (one of the same id is replaced).
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification on a channel, to be shown at its fire time.
    virtual void Send(const LocalNotification& notification, const std::string& channelId) = 0;
    // Shows the notifications whose fire time has come and takes up the service's answers.
    virtual void Pump() = 0;
    // Seconds by the local clock until the next scheduled notification is due (0 when one is); none without one.
    virtual std::optional<double> SecondsUntilNextFire() const = 0;
};

}  // namespace platform
