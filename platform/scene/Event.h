// Synchronous, re-entrant events: handlers run in subscription order inside the call that raises them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Names one subscription so it can be removed.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A multicast event. Handlers subscribed during a raise are not called by that raise; handlers
// removed during a raise are not called after their removal.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler at the end; keep the token to remove it.
    EventToken Subscribe(Handler handler) {
        const uint64_t id = ++nextId_;
        entries_.push_back({id, std::move(handler)});
        return {id};
    }
    // Removes a handler; unknown or empty tokens are ignored.
    void Unsubscribe(EventToken& token) {
        if (!token) return;
        for (auto& e : entries_)
            if (e.id == token.id) {
                e.id = 0;  // compacted when no raise is running
                e.handler = nullptr;
            }
        token = {};
        if (raising_ == 0) Compact();
    }
    // Calls every handler in subscription order.
    void Raise(Args... args) {
        ++raising_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].id == 0) continue;
            Handler h = entries_[i].handler;  // a handler may unsubscribe itself while running
            h(args...);
        }
        if (--raising_ == 0) Compact();
    }
    // Number of live subscriptions.
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (e.id != 0) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
    int raising_ = 0;
};

}  // namespace platform
