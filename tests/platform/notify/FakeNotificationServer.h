// A notification service of the test's own on a given bus: it numbers and records what it is asked
// to show and close, on a thread of its own, or claims the name and never answers at all.
#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::notify_test {

class FakeNotificationServer {
public:
    // Whether the server answers its calls.
    enum class Mode { Answers, Silent };
    // One Notify call as received, with the id it was given.
    struct Shown {
        uint32_t id = 0;
        std::string appName;
        std::string appIcon;
        std::string summary;
        std::string body;
        std::string category;
        std::string imagePath;
    };

    // Connects to the bus at `address` and owns org.freedesktop.Notifications; Ok() tells whether it could.
    FakeNotificationServer(const std::string& address, Mode mode) {
        if (sd_bus_new(&bus_) < 0) return;
        if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
            sd_bus_start(bus_) < 0)
            return;
        if (mode == Mode::Answers && sd_bus_add_filter(bus_, nullptr, &FakeNotificationServer::OnMessage, this) < 0)
            return;
        if (sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) return;
        ok_ = true;
        if (mode == Mode::Answers) thread_ = std::thread([this] { Serve(); });
    }
    ~FakeNotificationServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    // True once it owns the service's name.
    bool Ok() const { return ok_; }

    // What it was asked to show and to close so far.
    std::vector<Shown> Notified() {
        std::lock_guard<std::mutex> lock(mutex_);
        return notified_;
    }
    std::vector<uint32_t> Closed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }

private:
    void Serve() {
        while (!stop_) {
            const int r = sd_bus_process(bus_, nullptr);
            if (r < 0) return;
            if (r == 0) sd_bus_wait(bus_, 20000);
        }
    }

    static int OnMessage(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
        auto& self = *static_cast<FakeNotificationServer*>(userdata);
        if (sd_bus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) return self.OnNotify(m);
        if (sd_bus_message_is_method_call(m, "org.freedesktop.Notifications", "CloseNotification")) {
            uint32_t id = 0;
            if (sd_bus_message_read(m, "u", &id) < 0) return 0;
            {
                std::lock_guard<std::mutex> lock(self.mutex_);
                self.closed_.push_back(id);
            }
            if (!sd_bus_message_get_expect_reply(m)) return 1;
            sd_bus_reply_method_return(m, "");
            return 1;
        }
        return 0;
    }

    int OnNotify(sd_bus_message* m) {
        Shown shown;
        const char* app = nullptr;
        uint32_t replaces = 0;
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0) return 0;
        shown.appName = app;
        shown.appIcon = icon;
        shown.summary = summary;
        shown.body = body;
        if (sd_bus_message_skip(m, "as") < 0 || sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return 0;
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            const char* value = nullptr;
            if (std::strcmp(key, "category") == 0 && sd_bus_message_read(m, "v", "s", &value) >= 0) {
                shown.category = value;
            } else if (std::strcmp(key, "image-path") == 0 && sd_bus_message_read(m, "v", "s", &value) >= 0) {
                shown.imagePath = value;
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shown.id = nextId_++;
            notified_.push_back(shown);
        }
        sd_bus_reply_method_return(m, "u", shown.id);
        return 1;
    }

    sd_bus* bus_ = nullptr;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Shown> notified_;
    std::vector<uint32_t> closed_;
    uint32_t nextId_ = 7;
};

}  // namespace platform::notify_test
