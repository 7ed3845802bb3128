// The notification facade: one installed backend, or a private recording one when none is.
#include "platform/notify/Notifications.h"

#include <cmath>

#include "platform/notify/RecordingNotificationBackend.h"

namespace platform {
namespace {

INotificationBackend*& Installed() {
    static INotificationBackend* installed = nullptr;
    return installed;
}

}  // namespace

void Notifications::Install(INotificationBackend* backend) { Installed() = backend; }

RecordingNotificationBackend& Notifications::Fallback() {
    static RecordingNotificationBackend fallback;
    return fallback;
}

INotificationBackend& Notifications::Backend() {
    INotificationBackend* backend = Installed();
    return backend != nullptr ? *backend : Fallback();
}

void Notifications::CancelAllDisplayed() { Backend().CancelAllDisplayed(); }

void Notifications::CancelAllScheduled() { Backend().CancelAllScheduled(); }

void Notifications::RegisterChannel(const NotificationChannel& channel) { Backend().RegisterChannel(channel); }

void Notifications::Send(const LocalNotification& notification, const std::string& channelId) {
    Backend().Send(notification, channelId);
}

void Notifications::Pump() { Backend().Pump(); }

int Notifications::WaitBudgetMs(int longestMs) {
    const std::optional<double> due = Backend().SecondsUntilNextFire();
    if (!due) return longestMs;
    // Rounded up, so the wake lands at or just after the fire time rather than a hair before it.
    const double ms = std::ceil(*due * 1000.0);
    return ms < static_cast<double>(longestMs) ? static_cast<int>(ms) : longestMs;
}

}  // namespace platform
