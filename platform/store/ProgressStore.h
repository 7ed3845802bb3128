// The device's persistent key-value store of integers and strings that holds the player's progress.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// A key holds one value of one type; writing the other type replaces it, and reading the wrong type
// gives the caller's default. Writes are seen by reads at once and become durable at Flush.
class IProgressStore {
public:
    // What visits every stored value: its key and its integer or string.
    using EntryVisitor = std::function<void(const std::string& key, const std::variant<int, std::string>& value)>;

    virtual ~IProgressStore() = default;

    // The integer under key, or defaultValue when the key is absent or holds a string.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    // Stores an integer under key, replacing any value of either type.
    virtual void SetInt(std::string_view key, int value) = 0;
    // The string under key, or defaultValue when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    // The same string written into `out`, whose storage is reused (no allocation once it is large enough).
    virtual void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "") const {
        out = GetString(key, defaultValue);
    }
    // Stores a string under key, replacing any value of either type.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // True when the key holds a value of either type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Makes every write so far durable; true when all of them are.
    virtual bool Flush() = 0;
    // Calls visit for every stored value, in key order (so another store can start as a copy).
    virtual void VisitEntries(const EntryVisitor& visit) const = 0;
};

}  // namespace platform
