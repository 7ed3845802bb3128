// SQLite backend of the progress store: load everything at open, commit the changed keys at flush.
#include "platform/store/SqliteProgressStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/os/Paths.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Long enough to ride out a second copy of the game committing; short enough not to stall a pause.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS progress("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";
constexpr const char* kSelectAll = "SELECT key, type, int_value, text_value FROM progress";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO progress(key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";

using LocalStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

LocalStatement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return LocalStatement(raw, &sqlite3_finalize);
}

int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Ends a transaction that failed part-way, if one is still open.
void RollBackIfOpen(sqlite3* db) {
    if (sqlite3_get_autocommit(db) == 0) Run(db, "ROLLBACK");
}

// Runs a query and gives its first row's first column as text ("" when it has no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    int rc = SQLITE_OK;
    LocalStatement statement = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement.get(), 0)) {
            out.assign(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int& out) {
    std::string text;
    int rc = QueryText(db, sql, text);
    out = rc == SQLITE_OK ? std::atoi(text.c_str()) : 0;
    return rc;
}

// Result codes that say the file itself is not a sound database. Being refused (permissions, a
// read-only folder, a full disk) or kept waiting by another copy says nothing about the file, so
// those never justify moving the player's file aside.
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_EMPTY: return true;
        default: return code == SQLITE_IOERR_SHORT_READ;
    }
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY; }

// Repeats `attempt` while it answers BUSY, for about the busy timeout. Not every step waits in
// SQLite's busy handler: switching the journal mode, for one, answers BUSY at once while another copy
// holds the file, and a read can meet another copy's recovery of the WAL.
template <class Attempt>
int RetryWhileBusy(Attempt attempt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 16)) {
        const int rc = attempt();
        if (!IsBusy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

std::string Describe(sqlite3* db, int rc) {
    if (rc == SQLITE_READONLY_DIRECTORY) return "its folder is read-only";
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string text = message != nullptr ? message : sqlite3_errstr(rc);
    // "unable to open database file" or "disk I/O error" alone do not tell a player what to fix; the
    // system's reason (permission denied, no space left) does.
    const int primary = rc & 0xff;
    if (db != nullptr && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && sqlite3_system_errno(db) != 0) {
        text += std::string(": ") + std::strerror(sqlite3_system_errno(db));
    }
    return text;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A "file:" URI naming `path`, for the open options only URIs can carry.
std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file://";
    for (const char byte : fs::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(byte);
        if (std::isalnum(c) != 0 || std::strchr("/-._~", c) != nullptr) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

// What one look at the file found.
struct Survey {
    std::string check;  // quick_check's answer
    int version = 0;    // PRAGMA user_version
    int objects = 0;    // tables, indexes and the like in the file
    bool tableRead = false;
    ProgressEntries entries;
    std::string error;  // why the look failed, taken before the rollback replaces SQLite's message

    bool Blank() const { return version == 0 && objects == 0; }
};

// Reads every row of the progress table; a missing or differently shaped table is no error here
// (the survey's tableRead stays false), a failing read is.
int LoadEntries(sqlite3* db, Survey& survey) {
    int rc = SQLITE_OK;
    LocalStatement select = Prepare(db, kSelectAll, rc);
    if ((rc & 0xff) == SQLITE_ERROR) return SQLITE_OK;
    if (rc != SQLITE_OK) return rc;
    auto text = [&](int column) {
        const unsigned char* bytes = sqlite3_column_text(select.get(), column);
        if (bytes == nullptr) return std::string();
        return std::string(reinterpret_cast<const char*>(bytes),
                           static_cast<size_t>(sqlite3_column_bytes(select.get(), column)));
    };
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const int type = sqlite3_column_int(select.get(), 1);
        if (type == kTypeInt) {
            // Values are 32-bit in the game; anything wider was not written by it and wraps like game arithmetic.
            survey.entries.Load(text(0), static_cast<int>(sqlite3_column_int64(select.get(), 2)));
        } else if (type == kTypeText) {
            survey.entries.Load(text(0), text(3));
        }
    }
    if (rc != SQLITE_DONE) return rc;
    survey.tableRead = true;
    return SQLITE_OK;
}

// Looks at the file inside one read transaction, so that a copy creating it at the same moment is
// seen either before or after, never with its table made but its layout version not yet set.
int ReadSurvey(sqlite3* db, Survey& survey) {
    survey = Survey{};
    int rc = Run(db, "BEGIN");
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA quick_check", survey.check);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", survey.version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", survey.objects);
    if (rc == SQLITE_OK && survey.check == "ok" && survey.version >= kSchemaVersion) rc = LoadEntries(db, survey);
    if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
    if (rc != SQLITE_OK) {
        survey.error = Describe(db, rc);
        RollBackIfOpen(db);
    }
    return rc;
}

enum class Verdict {
    Ours,     // blank, or this game's progress in this build's layout
    Newer,    // this game's progress in a later layout: readable, but this build must not write into it
    Damaged,  // unsound, or not this game's progress
};

Verdict Judge(const Survey& survey, std::string& problem) {
    if (survey.check != "ok") {
        problem = "integrity check failed: " + survey.check;
        return Verdict::Damaged;
    }
    if (survey.Blank()) return Verdict::Ours;
    if (survey.version > kSchemaVersion) {
        problem = "it was saved by a newer version of the game (layout version " + std::to_string(survey.version) + ")";
        return Verdict::Newer;
    }
    if (survey.version != kSchemaVersion || !survey.tableRead) {
        problem = "not a progress file of this game (layout version " + std::to_string(survey.version) +
                  (survey.tableRead ? ")" : ", no progress table)");
        return Verdict::Damaged;
    }
    return Verdict::Ours;
}

// Makes the table in a blank file while holding the write lock, after looking again: another copy
// may have made it since the survey, and then there is nothing to do.
int CreateSchemaIfBlank(sqlite3* db, std::string& error) {
    int version = 0;
    int objects = 0;
    int rc = Run(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);
    if (rc == SQLITE_OK && version == 0 && objects == 0) rc = Run(db, kCreateSchema);
    if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
    if (rc != SQLITE_OK) {
        error = Describe(db, rc);
        RollBackIfOpen(db);
    }
    return rc;
}

}  // namespace

void SqliteProgressStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteProgressStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteProgressStore::SqliteProgressStore() : SqliteProgressStore(DefaultFile()) {}

SqliteProgressStore::SqliteProgressStore(std::filesystem::path file, Opener opener)
    : file_(std::move(file)), opener_(std::move(opener)) {
    try {
        Open();
    } catch (const std::exception& error) {
        // Progress must never take the game down; without a file the store still works for this run.
        CloseDatabase();
        entries_ = ProgressEntries{};
        readFromFile_ = false;
        std::fprintf(stderr,
                     "kombrix: could not open progress file '%s' (%s); playing from defaults, and progress "
                     "will not be saved this run\n",
                     file_.c_str(), error.what());
    }
}

SqliteProgressStore::~SqliteProgressStore() { CloseDatabase(); }

std::filesystem::path SqliteProgressStore::DefaultFile() { return Paths::DataDir() / "progress.db"; }

SqliteProgressStore::Backing SqliteProgressStore::GetBacking() const {
    if (db_) return Backing::File;
    return readFromFile_ ? Backing::ReadOnlyFile : Backing::Memory;
}

void SqliteProgressStore::Open() {
    std::string problem;
    const OpenOutcome outcome = TryOpen(problem);
    if (outcome == OpenOutcome::Opened) return;
    if (outcome == OpenOutcome::ReadOnly) {
        std::fprintf(stderr,
                     "kombrix: progress file '%s' cannot be written (%s); playing on the progress it holds, "
                     "but progress will not be saved this run\n",
                     file_.c_str(), problem.c_str());
        return;
    }
    if (outcome == OpenOutcome::Unavailable) {
        std::fprintf(stderr,
                     "kombrix: could not open progress file '%s' (%s); playing from defaults, and progress "
                     "will not be saved this run\n",
                     file_.c_str(), problem.c_str());
        return;
    }
    fs::path movedTo;
    std::string moveError;
    if (!SetAside(movedTo, moveError)) {
        std::fprintf(stderr,
                     "kombrix: progress file '%s' is damaged (%s) and could not be moved aside (%s); "
                     "keeping progress in memory only\n",
                     file_.c_str(), problem.c_str(), moveError.c_str());
        return;
    }
    std::string retryProblem;
    if (TryOpen(retryProblem) == OpenOutcome::Opened) {
        std::fprintf(stderr,
                     "kombrix: progress file '%s' is damaged (%s); moved it to '%s' and started from defaults\n",
                     file_.c_str(), problem.c_str(), movedTo.c_str());
        return;
    }
    CloseDatabase();
    entries_ = ProgressEntries{};
    readFromFile_ = false;
    std::fprintf(stderr,
                 "kombrix: progress file '%s' is damaged (%s); moved it to '%s', but a new file could not be made "
                 "(%s); keeping progress in memory only\n",
                 file_.c_str(), problem.c_str(), movedTo.c_str(), retryProblem.c_str());
}

int SqliteProgressStore::OpenDatabase(const std::string& path, int flags, Database& db, std::string& problem) const {
    sqlite3* raw = nullptr;
    const int rc = opener_ ? opener_(path, flags, &raw) : sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    db.reset(raw);  // a failed open still hands back a handle that must be closed
    if (rc != SQLITE_OK) {
        problem = Describe(db.get(), rc);
        db.reset();
        return rc;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a stray WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
}

SqliteProgressStore::OpenOutcome SqliteProgressStore::TryOpen(std::string& problem) {
    problem.clear();
    CloseDatabase();
    entries_ = ProgressEntries{};
    readFromFile_ = false;
    std::error_code error;
    if (file_.has_parent_path() && !Paths::CreateDirectories(file_.parent_path())) {
        problem = "its folder could not be created";
        return OpenOutcome::Unavailable;
    }
    const bool existed = fs::exists(file_, error);
    if (existed && !fs::is_regular_file(file_, error)) {
        problem = "not a regular file";
        return OpenOutcome::Damaged;
    }
    // A file that cannot even be opened (permission denied, too many open files) is not known to be damaged.
    if (OpenDatabase(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db_, problem) != SQLITE_OK) {
        return OpenOutcome::Unavailable;
    }
    sqlite3* db = db_.get();
    if (existed && sqlite3_db_readonly(db, "main") == 1 && !fs::exists(WithSuffix(file_, "-wal"), error)) {
        // A read-only file with no WAL beside it holds every commit, and nobody is writing it. An
        // ordinary read would leave a read-only WAL index beside it that keeps refusing writes once
        // the file is writable again, so read it without one.
        CloseDatabase();
        problem = "the file is read-only";
        return ReadWithoutLocks(problem);
    }

    // Everything up to the journal switch only reads, so a file that turns out foreign is set aside untouched.
    Survey survey;
    const int rc = RetryWhileBusy([&] { return ReadSurvey(db, survey); });
    if (rc != SQLITE_OK) {
        problem = survey.error;
        CloseDatabase();
        if (IsDamage(rc)) return existed ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        // A folder that takes no new files or a full disk stops the ordinary read, which needs the WAL's
        // index beside the file; a read that takes no locks and writes nothing can still get the progress.
        return existed && !IsBusy(rc) ? ReadWithoutLocks(problem) : OpenOutcome::Unavailable;
    }
    const Verdict verdict = Judge(survey, problem);
    if (verdict == Verdict::Damaged) {
        CloseDatabase();
        return existed ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    const bool blank = survey.Blank();
    entries_ = std::move(survey.entries);
    readFromFile_ = !blank;
    if (verdict == Verdict::Newer) {
        CloseDatabase();
        return OpenOutcome::ReadOnly;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem = "the file is read-only";
        CloseDatabase();
        return blank ? OpenOutcome::Unavailable : OpenOutcome::ReadOnly;
    }
    if (!blank && !PrepareUpsert(problem)) {
        CloseDatabase();
        return OpenOutcome::Damaged;
    }
    const OpenOutcome outcome = SetUpForWriting(blank, problem);
    if (outcome != OpenOutcome::Opened) {
        CloseDatabase();
        return outcome;
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Opened;
}

SqliteProgressStore::OpenOutcome SqliteProgressStore::ReadWithoutLocks(std::string& problem) {
    // "immutable" reads the file alone, without the WAL's index or any lock; nothing else is writing
    // it while the ordinary read is refused, and a cleanly closed file holds every commit.
    Database snapshot;
    std::string ignored;
    if (OpenDatabase(FileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, snapshot, ignored) !=
        SQLITE_OK) {
        return OpenOutcome::Unavailable;
    }
    Survey survey;
    const int rc = ReadSurvey(snapshot.get(), survey);
    if (rc != SQLITE_OK) {
        if (!IsDamage(rc)) return OpenOutcome::Unavailable;
        problem = survey.error;
        return OpenOutcome::Damaged;
    }
    std::string why;
    if (Judge(survey, why) == Verdict::Damaged) {
        problem = why;
        return OpenOutcome::Damaged;
    }
    if (survey.Blank()) return OpenOutcome::Unavailable;
    entries_ = std::move(survey.entries);
    readFromFile_ = true;
    return OpenOutcome::ReadOnly;
}

SqliteProgressStore::OpenOutcome SqliteProgressStore::SetUpForWriting(bool blank, std::string& problem) {
    sqlite3* db = db_.get();
    // A checked file that cannot take the journal (full disk, read-only folder) is still played on.
    const OpenOutcome refused = blank ? OpenOutcome::Unavailable : OpenOutcome::ReadOnly;
    std::string mode;
    int rc = RetryWhileBusy([&] { return QueryText(db, "PRAGMA journal_mode=WAL", mode); });
    if (rc == SQLITE_OK) rc = Run(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) {
        problem = Describe(db, rc);
        return refused;
    }
    if (!blank) return OpenOutcome::Opened;

    std::string createError;
    rc = RetryWhileBusy([&] { return CreateSchemaIfBlank(db, createError); });
    if (rc != SQLITE_OK) {
        problem = createError;
        return OpenOutcome::Unavailable;
    }
    Survey survey;
    rc = RetryWhileBusy([&] { return ReadSurvey(db, survey); });
    if (rc != SQLITE_OK) {
        problem = survey.error;
        return OpenOutcome::Unavailable;
    }
    // Another copy may have made the file meanwhile, and may have saved into it already.
    if (Judge(survey, problem) != Verdict::Ours || survey.Blank() || !PrepareUpsert(problem)) {
        if (problem.empty()) problem = "its table could not be made";
        return OpenOutcome::Unavailable;
    }
    entries_ = std::move(survey.entries);
    return OpenOutcome::Opened;
}

bool SqliteProgressStore::PrepareUpsert(std::string& problem) {
    // Preparing the statement checks the table's shape without writing anything.
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    if (rc != SQLITE_OK) {
        problem = "not a progress file of this game (" + Describe(db_.get(), rc) + ")";
        return false;
    }
    return true;
}

bool SqliteProgressStore::SetAside(std::filesystem::path& movedTo, std::string& error) const {
    std::error_code code;
    const std::string base = file_.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    movedTo = base;
    for (int n = 1; fs::exists(movedTo, code) || fs::exists(WithSuffix(movedTo, "-wal"), code); ++n) {
        movedTo = base + "." + std::to_string(n);
    }
    fs::rename(file_, movedTo, code);
    if (code) {
        error = code.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file_, suffix);
        if (!fs::exists(companion, code)) continue;
        fs::rename(companion, WithSuffix(movedTo, suffix), code);
        // A stale WAL left beside the new file would be replayed into it, so it must go one way or another.
        if (code && !fs::remove(companion, code)) {
            error = "could not move or remove " + companion.string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

void SqliteProgressStore::CloseDatabase() {
    upsert_.reset();
    db_.reset();
}

int SqliteProgressStore::GetInt(std::string_view key, int defaultValue) const {
    return entries_.GetInt(key, defaultValue);
}

void SqliteProgressStore::SetInt(std::string_view key, int value) { entries_.SetInt(key, value); }

std::string SqliteProgressStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return entries_.GetString(key, defaultValue);
}

void SqliteProgressStore::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) const {
    entries_.ReadString(key, out, defaultValue);
}

void SqliteProgressStore::SetString(std::string_view key, std::string_view value) { entries_.SetString(key, value); }

bool SqliteProgressStore::HasKey(std::string_view key) const { return entries_.Has(key); }

bool SqliteProgressStore::Flush() {
    if (entries_.Changed().empty()) return true;
    if (!db_) return false;  // why was said once at open

    sqlite3* db = db_.get();
    sqlite3_stmt* upsert = upsert_.get();
    Committed committed;  // filled only for a listener, so an unheard flush pays nothing
    bool ok = Run(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    for (auto it = entries_.Changed().begin(); ok && it != entries_.Changed().end(); ++it) {
        const std::string& key = *it;
        const ProgressEntries::Value* value = entries_.Find(key);
        if (value == nullptr) continue;  // nothing deletes keys, but a missing one simply has nothing to write
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* number = std::get_if<int>(value)) {
            sqlite3_bind_int(upsert, 2, kTypeInt);
            sqlite3_bind_int(upsert, 3, *number);
            sqlite3_bind_null(upsert, 4);
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(upsert, 2, kTypeText);
            sqlite3_bind_null(upsert, 3);
            sqlite3_bind_text64(upsert, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        if (ok && listener_) committed.emplace_back(key, *value);
    }
    ok = ok && Run(db, "COMMIT") == SQLITE_OK;
    if (!ok) {
        const std::string why = Describe(db, sqlite3_extended_errcode(db));
        RollBackIfOpen(db);
        if (!flushFailing_) {
            std::fprintf(stderr, "kombrix: could not save progress to '%s' (%s); will retry at the next save\n",
                         file_.c_str(), why.c_str());
        }
        flushFailing_ = true;
        return false;
    }
    flushFailing_ = false;
    entries_.ClearChanged();
    if (listener_) listener_(committed);
    return true;
}

}  // namespace platform
