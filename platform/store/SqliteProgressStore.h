// The progress store kept in an SQLite file, written in one durable transaction per flush.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/ProgressEntries.h"
#include "platform/store/ProgressStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Reads the whole file at open and serves every read from memory; writes stay in memory until Flush
// commits the changed keys as one transaction (WAL journal, synchronous=FULL), so a flushed value
// survives a kill at any moment. A damaged, foreign or unopenable file is renamed aside with one
// stderr line and a fresh file is started; if no file can be used the store keeps working in memory.
// The destructor closes without flushing: the app flushes on pause and quit, and writes made after
// the last flush are dropped, just as they would be by a crash.
class SqliteProgressStore final : public IProgressStore {
public:
    // Opens (or creates, with its folders) DefaultFile().
    SqliteProgressStore();
    // Opens (or creates, with its folders) the given file.
    explicit SqliteProgressStore(std::filesystem::path file);
    // Closes the file; unflushed writes are not written.
    ~SqliteProgressStore() override;
    SqliteProgressStore(const SqliteProgressStore&) = delete;
    SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

    // Paths::DataDir() / "progress.db".
    static std::filesystem::path DefaultFile();

    // The integer under key, or defaultValue when absent or a string.
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    // Stores an integer under key in memory until the next flush.
    void SetInt(std::string_view key, int value) override;
    // The string under key, or defaultValue when absent or an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    // Stores a string under key in memory until the next flush.
    void SetString(std::string_view key, std::string_view value) override;
    // True when the key holds a value.
    bool HasKey(std::string_view key) const override;
    // Commits the changed keys in one transaction; false (keeping them for the next try) when that fails
    // or when the store has no file.
    bool Flush() override;
    // Calls visit for every value as this store holds it (flushed or not), in key order.
    void VisitEntries(const EntryVisitor& visit) const override { entries_.ForEach(visit); }

    // True when the store is backed by its file, false when it fell back to memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // The file this store was asked to use.
    const std::filesystem::path& File() const { return file_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenOutcome { Opened, Damaged, Unavailable };

    void Open();
    OpenOutcome TryOpen(std::string& problem);
    OpenOutcome ProbeAndLoad(std::string& problem);
    bool CreateSchema();
    bool PrepareUpsert(std::string& problem);
    bool LoadEntries(std::string& problem);
    bool Exec(const char* sql);
    bool SetAside(std::filesystem::path& movedTo, std::string& error) const;
    void CloseDatabase();

    std::filesystem::path file_;
    Database db_;
    Statement upsert_;
    ProgressEntries entries_;
    bool flushFailing_ = false;
};

}  // namespace platform
