// Typed lookups and change tracking for the in-memory progress table.
#include "platform/store/ProgressEntries.h"

#include <utility>

namespace platform {

const ProgressEntries::Value* ProgressEntries::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string. Map nodes do not move, so the returned pointer survives later inserts.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int ProgressEntries::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    // get_if gives nullptr for the other type, so nothing is converted: a key holding the string
    // "7" reads as defaultValue, not 7.
    const int* stored = value == nullptr ? nullptr : std::get_if<int>(value);
    return stored == nullptr ? defaultValue : *stored;
}

std::string ProgressEntries::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out;
    ReadString(key, out, defaultValue);
    return out;
}

void ProgressEntries::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value == nullptr ? nullptr : std::get_if<std::string>(value);
    if (stored)
        out.assign(*stored);
    else
        out.assign(defaultValue);
}

bool ProgressEntries::Has(std::string_view key) const { return Find(key) != nullptr; }

void ProgressEntries::SetInt(std::string_view key, int value) { Store(key, Value(value)); }

void ProgressEntries::SetString(std::string_view key, std::string_view value) {
    // std::string's constructor from string_view is explicit, so the alternative has to be named
    // here.
    Store(key, Value(std::in_place_type<std::string>, value));
}

// Loading a key twice keeps the later value, and a key already marked as changed stays marked.
void ProgressEntries::Load(std::string key, Value value) { values_.insert_or_assign(std::move(key), std::move(value)); }

// Variant equality compares the held type too: over a stored 5, writing 5 returns early, while
// writing "5" replaces it and marks the key. Going 5, 6, 5 between flushes leaves the key marked.
void ProgressEntries::Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else if (it->second == value) {
        return;  // rewriting the same value is no change, so a flush has nothing to do for it
    } else {
        it->second = std::move(value);
    }
    changed_.insert(it->first);
}

}  // namespace platform
