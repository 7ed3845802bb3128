// The in-memory progress store: the typed table plus a flush counter.
#include "platform/store/MemoryProgressStore.h"

namespace platform {

MemoryProgressStore::MemoryProgressStore(const IProgressStore& from) {
    // Load bypasses change tracking, so HasUnflushedWrites is false right after the copy, even if
    // `from` still has writes of its own to flush.
    from.VisitEntries(
        [this](const std::string& key, const ProgressEntries::Value& value) { entries_.Load(key, value); });
}

int MemoryProgressStore::GetInt(std::string_view key, int defaultValue) const {
    return entries_.GetInt(key, defaultValue);
}

void MemoryProgressStore::SetInt(std::string_view key, int value) { entries_.SetInt(key, value); }

std::string MemoryProgressStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return entries_.GetString(key, defaultValue);
}

// Overrides the base version, which builds a temporary through GetString; here the table assigns
// straight into `out`.
void MemoryProgressStore::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) const {
    entries_.ReadString(key, out, defaultValue);
}

void MemoryProgressStore::SetString(std::string_view key, std::string_view value) { entries_.SetString(key, value); }

bool MemoryProgressStore::HasKey(std::string_view key) const { return entries_.Has(key); }

bool MemoryProgressStore::Flush() {
    ++flushCount_;
    // Only the change marks go; the values stay readable. Without this, HasUnflushedWrites would
    // stay true after a flush.
    entries_.ClearChanged();
    return true;
}

void MemoryProgressStore::VisitEntries(const EntryVisitor& visit) const { entries_.ForEach(visit); }

}  // namespace platform
