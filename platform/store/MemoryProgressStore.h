// The in-memory twin of the progress store, for tests and for running without a disk.
#pragma once

#include "platform/store/ProgressEntries.h"
#include "platform/store/ProgressStore.h"

namespace platform {

// Keeps everything in memory; a flush only counts itself and marks the writes as flushed.
class MemoryProgressStore final : public IProgressStore {
public:
    // An empty store.
    MemoryProgressStore() = default;
    // A store that starts with a copy of every value in `from`, none of them counted as a write.
    explicit MemoryProgressStore(const IProgressStore& from);

    // The integer under key, or defaultValue when absent or a string.
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    // Stores an integer under key, replacing any value.
    void SetInt(std::string_view key, int value) override;
    // The string under key, or defaultValue when absent or an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "") const override;
    // Stores a string under key, replacing any value.
    void SetString(std::string_view key, std::string_view value) override;
    // True when the key holds a value.
    bool HasKey(std::string_view key) const override;
    // Counts the flush and marks every write as flushed; always true.
    bool Flush() override;
    // Calls visit for every stored value, in key order.
    void VisitEntries(const EntryVisitor& visit) const override;

    // How many times Flush was called.
    int FlushCount() const { return flushCount_; }
    // True when a key was changed since the last flush (rewriting the same value is no change).
    bool HasUnflushedWrites() const { return !entries_.Changed().empty(); }

private:
    ProgressEntries entries_;
    int flushCount_ = 0;
};

}  // namespace platform
