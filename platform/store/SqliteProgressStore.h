// The progress store kept in an SQLite file, written in one durable transaction per flush.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/ProgressEntries.h"
#include "platform/store/ProgressStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Reads the whole file at open and serves every read from memory; writes stay in memory until Flush
// commits the changed keys as one transaction (WAL journal, synchronous=FULL), so a flushed value
// survives a kill at any moment. Only a file that is not a database, fails its integrity check or
// holds something other than this game's progress is renamed aside (one stderr line) for a fresh
// one. A progress file that reads but cannot be written (read-only, full disk, or saved by a newer
// version) is played on from memory and left untouched; one that cannot be opened at all (permission
// denied) is left alone too and play starts from defaults. Either way one stderr line says why.
// Copies of the game opening one file at once wait for each other; a busy file is never damage.
// The destructor closes without flushing: the app flushes on pause and quit, and writes made after
// the last flush are dropped, just as they would be by a crash.
class SqliteProgressStore final : public IProgressStore {
public:
    // Opens the SQLite database `path` (a file name, or a "file:" URI when flags hold SQLITE_OPEN_URI)
    // with sqlite3_open_v2 flags into *db, answering an SQLite result code. Tests swap it in to stand
    // for files, folders and disks that refuse to be read or written.
    using Opener = std::function<int(const std::string& path, int flags, sqlite3** db)>;
    // The keys a commit wrote, each with the value it wrote.
    using Committed = std::vector<std::pair<std::string, ProgressEntries::Value>>;
    // Hears about every commit once it is durable.
    using FlushListener = std::function<void(const Committed&)>;
    // Where the store keeps what it reads and writes.
    enum class Backing {
        File,          // read from the file and saved to it
        ReadOnlyFile,  // read from the file, which cannot be written: nothing is saved
        Memory,        // no usable file: started from defaults, nothing is saved
    };

    // Opens (or creates, with its folders) DefaultFile().
    SqliteProgressStore();
    // Opens (or creates, with its folders) the given file; `opener` (empty: sqlite3_open_v2) opens it.
    explicit SqliteProgressStore(std::filesystem::path file, Opener opener = {});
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
    void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "") const override;
    // Stores a string under key in memory until the next flush.
    void SetString(std::string_view key, std::string_view value) override;
    // True when the key holds a value.
    bool HasKey(std::string_view key) const override;
    // Commits the changed keys in one transaction; false (keeping them for the next try) when that fails
    // or when the store has no file.
    bool Flush() override;
    // Calls visit for every value as this store holds it (flushed or not), in key order.
    void VisitEntries(const EntryVisitor& visit) const override { entries_.ForEach(visit); }

    // Calls `listener` (empty: nobody) after each commit with what it wrote; unset, a flush pays nothing for it.
    void SetFlushListener(FlushListener listener) { listener_ = std::move(listener); }

    // True when flushes are saved to the file.
    bool IsPersistent() const { return db_ != nullptr; }
    // Whether the store saves to its file, only read it, or works in memory.
    Backing GetBacking() const;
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

    enum class OpenOutcome { Opened, ReadOnly, Damaged, Unavailable };

    void Open();
    OpenOutcome TryOpen(std::string& problem);
    OpenOutcome ReadWithoutLocks(std::string& problem);
    OpenOutcome SetUpForWriting(bool blank, std::string& problem);
    int OpenDatabase(const std::string& path, int flags, Database& db, std::string& problem) const;
    bool PrepareUpsert(std::string& problem);
    bool SetAside(std::filesystem::path& movedTo, std::string& error) const;
    void CloseDatabase();

    std::filesystem::path file_;
    Opener opener_;
    Database db_;
    Statement upsert_;
    ProgressEntries entries_;
    FlushListener listener_;
    bool readFromFile_ = false;
    bool flushFailing_ = false;
};

}  // namespace platform
