// The typed key-value table both progress stores keep in memory, with the keys changed since the last flush.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Keys to values of one type each; remembers which keys were changed so a flush writes only those.
class ProgressEntries {
public:
    using Value = std::variant<int, std::string>;
    using KeySet = std::set<std::string, std::less<>>;

    // The integer under key, or defaultValue when absent or a string.
    int GetInt(std::string_view key, int defaultValue) const;
    // The string under key, or defaultValue when absent or an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // The same, assigned into `out` (its storage reused).
    void ReadString(std::string_view key, std::string& out, std::string_view defaultValue) const;
    // True when key holds a value of either type.
    bool Has(std::string_view key) const;
    // The value under key, or nullptr when absent.
    const Value* Find(std::string_view key) const;
    // Calls visit(key, value) for every value, in key order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, value] : values_) visit(key, value);
    }

    // Writes an integer; the key counts as changed unless it already held exactly this integer.
    void SetInt(std::string_view key, int value);
    // Writes a string; the key counts as changed unless it already held exactly this string.
    void SetString(std::string_view key, std::string_view value);
    // Puts a value read back from disk, without counting it as changed.
    void Load(std::string key, Value value);

    // The keys written since the last ClearChanged.
    const KeySet& Changed() const { return changed_; }
    // Forgets the changed keys once they are durable.
    void ClearChanged() { changed_.clear(); }

private:
    void Store(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
    KeySet changed_;
};

}  // namespace platform
