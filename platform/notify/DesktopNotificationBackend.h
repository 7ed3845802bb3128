// Reminders on a Linux desktop, shown through the freedesktop notification service on the session bus.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/notify/INotificationBackend.h"
#include "platform/notify/ReminderSchedule.h"

namespace platform {

// A desktop keeps no schedule for an app, so reminders wait here and are posted when their time comes
// on the local clock while the game runs, paused or not; none outlives the process. Every bus call is
// asynchronous and answered from Pump, so a silent notification server never holds up a frame or a
// pause. The bus is opened with the first reminder; without one that says so in one stderr line and
// every reminder is dropped. A channel shows as the notification's app name and its category hint.
class DesktopNotificationBackend final : public INotificationBackend {
public:
    // Named icons are the files `iconDir`/NAME.png.
    explicit DesktopNotificationBackend(std::filesystem::path iconDir);
    ~DesktopNotificationBackend() override;
    DesktopNotificationBackend(const DesktopNotificationBackend&) = delete;
    DesktopNotificationBackend& operator=(const DesktopNotificationBackend&) = delete;

    // Closes what this process posted (once the service has said which it was), posts still unanswered included.
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    // Opens the session bus on first use; without one the reminder is dropped.
    void Send(const LocalNotification& notification, const std::string& channelId) override;
    // Posts what is due, then handles the bus's traffic without waiting for any of it.
    void Pump() override;
    std::optional<double> SecondsUntilNextFire() const override;

    // The category hint a channel's notifications carry.
    static std::string CategoryFor(const std::string& channelId);
    // The file:// link of a named icon, empty when its file is missing.
    std::string IconLink(const std::string& name) const;
    // Notifications the service showed (and numbered) and nobody closed since.
    std::size_t DisplayedCount() const;
    // Posts sent whose answer has not come yet.
    std::size_t AwaitingAnswers() const;
    // True while a session bus is open.
    bool HasBus() const;

private:
    struct Bus;
    std::filesystem::path iconDir_;
    ReminderSchedule schedule_;
    std::unique_ptr<Bus> bus_;
};

}  // namespace platform
