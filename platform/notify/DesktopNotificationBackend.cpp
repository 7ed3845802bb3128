// The session-bus notification backend: sd-bus calls made asynchronously and pumped by the frame loop.
#include "platform/notify/DesktopNotificationBackend.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/sdl/DesktopShareBackend.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObject = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Kombrix";
constexpr const char* kDesktopEntry = "kombrix";
// Bounds one pump's work, so a flood of traffic cannot stretch a frame.
constexpr int kMaxStepsPerPump = 64;

uint8_t UrgencyOf(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::None:
        case NotificationImportance::Low: return 0;
        case NotificationImportance::Default: return 1;
        case NotificationImportance::High: return 2;
    }
    return 1;
}

}  // namespace

// The connection and what is under way on it; the bus's C types stay in this file.
struct DesktopNotificationBackend::Bus {
    // One Notify call waiting for the id the service gives it.
    struct Post {
        Bus* owner = nullptr;
        sd_bus_slot* slot = nullptr;
        bool closeOnAnswer = false;
    };

    sd_bus* bus = nullptr;
    bool tried = false;
    bool lineWritten = false;
    bool refusalWritten = false;
    std::vector<std::unique_ptr<Post>> posts;
    std::vector<uint32_t> displayed;

    ~Bus() { Drop(); }

    // Opens the session bus once; false when there is none (said in one line).
    bool Open() {
        if (bus) return true;
        if (tried) return false;
        tried = true;
        const int r = sd_bus_open_user(&bus);
        if (r < 0) {
            bus = nullptr;
            Say("kombrix: no session bus (%s); reminders are dropped\n", r);
            return false;
        }
        return true;
    }

    void Say(const char* format, int error) {
        if (lineWritten) return;
        lineWritten = true;
        std::fprintf(stderr, format, std::strerror(-error));
    }

    // Lets go of every call under way and of the connection, without waiting for anything to be sent.
    void Drop() {
        for (const std::unique_ptr<Post>& post : posts) sd_bus_slot_unref(post->slot);
        posts.clear();
        displayed.clear();
        if (bus) {
            sd_bus_close(bus);
            bus = sd_bus_unref(bus);
        }
    }

    void Lost(int error) {
        Say("kombrix: lost the session bus (%s); reminders are dropped\n", error);
        Drop();
    }

    // Asks the service to close one notification; no answer is wanted. A negative result is the bus's error.
    int Close(uint32_t id) {
        return sd_bus_call_method_async(bus, nullptr, kService, kObject, kInterface, "CloseNotification", nullptr,
                                        nullptr, "u", id);
    }

    void Notify(const std::string& appName, const std::string& appIcon, const LocalNotification& n,
                const std::string& category, NotificationImportance importance, const std::string& image) {
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_method_call(bus, &m, kService, kObject, kInterface, "Notify");
        if (r >= 0)
            r = sd_bus_message_append(m, "susssas", appName.c_str(), 0u, appIcon.c_str(), n.title.c_str(),
                                      n.text.c_str(), 0);
        if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
        if (r >= 0) r = sd_bus_message_append(m, "{sv}", "category", "s", category.c_str());
        if (r >= 0) r = sd_bus_message_append(m, "{sv}", "urgency", "y", UrgencyOf(importance));
        if (r >= 0) r = sd_bus_message_append(m, "{sv}", "desktop-entry", "s", kDesktopEntry);
        if (r >= 0 && !image.empty()) r = sd_bus_message_append(m, "{sv}", "image-path", "s", image.c_str());
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = sd_bus_message_append(m, "i", -1);
        auto post = std::make_unique<Post>();
        post->owner = this;
        if (r >= 0) r = sd_bus_call_async(bus, &post->slot, m, &Bus::OnNotifyAnswer, post.get(), 0);
        sd_bus_message_unref(m);
        if (r < 0) {
            Lost(r);
            return;
        }
        posts.push_back(std::move(post));
    }

    // The service's answer to a Notify: the id it gave, or an error (one line the first time).
    static int OnNotifyAnswer(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
        auto* post = static_cast<Post*>(userdata);
        Bus& self = *post->owner;
        const bool close = post->closeOnAnswer;
        const auto it = std::find_if(self.posts.begin(), self.posts.end(),
                                     [post](const std::unique_ptr<Post>& p) { return p.get() == post; });
        if (it != self.posts.end()) {
            sd_bus_slot_unref((*it)->slot);  // the bus keeps its own reference until this call returns
            self.posts.erase(it);
        }
        if (sd_bus_message_is_method_error(m, nullptr)) {
            // A connection going down answers every call under way; its loss is said once, by Process.
            if (!self.refusalWritten && sd_bus_is_open(sd_bus_message_get_bus(m)) > 0) {
                self.refusalWritten = true;
                const sd_bus_error* e = sd_bus_message_get_error(m);
                std::fprintf(stderr, "kombrix: the desktop did not show a reminder (%s)\n",
                             e && e->message ? e->message : (e && e->name ? e->name : "no answer"));
            }
            return 0;
        }
        uint32_t id = 0;
        if (sd_bus_message_read(m, "u", &id) < 0) return 0;
        if (close) {
            self.Close(id);  // a broken connection shows at the next pump
        } else {
            self.displayed.push_back(id);
        }
        return 0;
    }

    void Process() {
        for (int i = 0; bus && i < kMaxStepsPerPump; ++i) {
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0) {
                Lost(r);
                return;
            }
            if (r == 0) return;
        }
    }
};

DesktopNotificationBackend::DesktopNotificationBackend(std::filesystem::path iconDir)
    : iconDir_(std::move(iconDir)), bus_(std::make_unique<Bus>()) {}

DesktopNotificationBackend::~DesktopNotificationBackend() = default;

void DesktopNotificationBackend::CancelAllDisplayed() {
    if (!bus_->bus) return;
    std::vector<uint32_t> shown;
    shown.swap(bus_->displayed);
    for (const uint32_t id : shown)
        if (const int r = bus_->Close(id); r < 0) {
            bus_->Lost(r);
            return;
        }
    for (const std::unique_ptr<Bus::Post>& post : bus_->posts) post->closeOnAnswer = true;
}

void DesktopNotificationBackend::CancelAllScheduled() { schedule_.Clear(); }

void DesktopNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    schedule_.RegisterChannel(channel);
}

void DesktopNotificationBackend::Send(const LocalNotification& notification, const std::string& channelId) {
    if (!bus_->Open()) return;
    schedule_.Add({channelId, notification});
}

void DesktopNotificationBackend::Pump() {
    if (!bus_->bus) {
        // Nothing can be shown any more; kept, the reminders would read as due for ever.
        schedule_.Clear();
        return;
    }
    if (!schedule_.Pending().empty()) {
        for (const ReminderSchedule::Reminder& due : schedule_.TakeDue(LocalClock::Now())) {
            const NotificationChannel* channel = schedule_.FindChannel(due.channelId);
            bus_->Notify(channel ? channel->name : kAppName, IconLink(due.notification.smallIcon), due.notification,
                         CategoryFor(due.channelId), channel ? channel->importance : NotificationImportance::Default,
                         IconLink(due.notification.largeIcon));
            if (!bus_->bus) return;
        }
    }
    bus_->Process();
}

std::optional<double> DesktopNotificationBackend::SecondsUntilNextFire() const {
    if (!bus_->bus || schedule_.Pending().empty()) return std::nullopt;
    return schedule_.SecondsUntilNext(LocalClock::Now());
}

std::string DesktopNotificationBackend::CategoryFor(const std::string& channelId) {
    // Categories of an app's own carry the "x-vendor." prefix, so no server takes ours for a standard one.
    return "x-kombrix." + channelId;
}

std::string DesktopNotificationBackend::IconLink(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(iconDir_ / (name + ".png"), error);
    if (error || !std::filesystem::is_regular_file(file, error)) return {};
    return DesktopShareBackend::FileUrl(file);
}

std::size_t DesktopNotificationBackend::DisplayedCount() const { return bus_->displayed.size(); }

std::size_t DesktopNotificationBackend::AwaitingAnswers() const { return bus_->posts.size(); }

bool DesktopNotificationBackend::HasBus() const { return bus_->bus != nullptr; }

}  // namespace platform
