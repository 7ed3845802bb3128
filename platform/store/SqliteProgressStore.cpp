// SQLite backend of the progress store: load everything at open, commit the changed keys at flush.
#include "platform/store/SqliteProgressStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <system_error>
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
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS progress("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kSelectAll = "SELECT key, type, int_value, text_value FROM progress";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO progress(key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";

using LocalStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

LocalStatement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return LocalStatement(raw, &sqlite3_finalize);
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

// Result codes that say the file itself is unusable, as opposed to the machine being busy or short of
// memory; only the former justify moving the player's file aside.
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
        case SQLITE_AUTH:
        case SQLITE_EMPTY:
            return true;
        default:
            return code == SQLITE_IOERR_SHORT_READ;
    }
}

std::string Describe(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return message != nullptr ? message : sqlite3_errstr(rc);
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

void SqliteProgressStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteProgressStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteProgressStore::SqliteProgressStore() : SqliteProgressStore(DefaultFile()) {}

SqliteProgressStore::SqliteProgressStore(std::filesystem::path file) : file_(std::move(file)) {
    try {
        Open();
    } catch (const std::exception& error) {
        // Progress must never take the game down; without a file the store still works for this run.
        CloseDatabase();
        entries_ = ProgressEntries{};
        std::fprintf(stderr, "kombrix: could not open progress file '%s' (%s); keeping progress in memory only\n",
                     file_.c_str(), error.what());
    }
}

SqliteProgressStore::~SqliteProgressStore() {
    CloseDatabase();
}

std::filesystem::path SqliteProgressStore::DefaultFile() {
    return Paths::DataDir() / "progress.db";
}

void SqliteProgressStore::Open() {
    std::string problem;
    const OpenOutcome outcome = TryOpen(problem);
    if (outcome == OpenOutcome::Opened) return;
    if (outcome == OpenOutcome::Unavailable) {
        std::fprintf(stderr, "kombrix: could not open progress file '%s' (%s); keeping progress in memory only\n",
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
        std::fprintf(stderr, "kombrix: progress file '%s' is damaged (%s); moved it to '%s' and started from defaults\n",
                     file_.c_str(), problem.c_str(), movedTo.c_str());
        return;
    }
    std::fprintf(stderr,
                 "kombrix: progress file '%s' is damaged (%s); moved it to '%s', but a new file could not be made "
                 "(%s); keeping progress in memory only\n",
                 file_.c_str(), problem.c_str(), movedTo.c_str(), retryProblem.c_str());
}

SqliteProgressStore::OpenOutcome SqliteProgressStore::TryOpen(std::string& problem) {
    problem.clear();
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

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle that must be closed
    if (rc != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_.get()) : rc;
        problem = Describe(db_.get(), rc);
        CloseDatabase();
        return existed && IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a stray WAL into it.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const OpenOutcome outcome = ProbeAndLoad(problem);
    if (outcome != OpenOutcome::Opened) {
        CloseDatabase();
        entries_ = ProgressEntries{};
        return existed ? outcome : OpenOutcome::Unavailable;
    }
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Opened;
}

SqliteProgressStore::OpenOutcome SqliteProgressStore::ProbeAndLoad(std::string& problem) {
    sqlite3* db = db_.get();
    auto fail = [&](int rc) {
        problem = Describe(db, rc);
        return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    };

    // Everything up to the journal switch only reads, so a file that turns out foreign is set aside untouched.
    std::string check;
    if (int rc = QueryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        problem = "integrity check failed: " + check;
        return OpenOutcome::Damaged;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem = "file is not writable";
        return OpenOutcome::Damaged;
    }
    int version = 0;
    int objects = 0;
    if (int rc = QueryInt(db, "PRAGMA user_version", version); rc != SQLITE_OK) return fail(rc);
    if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK) return fail(rc);
    const bool blank = version == 0 && objects == 0;
    if (!blank && version != kSchemaVersion) {
        problem = "not a progress file of this game (layout version " + std::to_string(version) + ")";
        return OpenOutcome::Damaged;
    }

    if (!blank && !PrepareUpsert(problem)) return OpenOutcome::Damaged;

    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return fail(rc);
    if (!Exec("PRAGMA synchronous=FULL")) return fail(sqlite3_extended_errcode(db));
    if (blank) {
        if (!CreateSchema()) return fail(sqlite3_extended_errcode(db));
        if (!PrepareUpsert(problem)) return OpenOutcome::Unavailable;
    }
    if (!LoadEntries(problem)) return OpenOutcome::Damaged;
    return OpenOutcome::Opened;
}

bool SqliteProgressStore::PrepareUpsert(std::string& problem) {
    // Preparing both statements checks the table's shape without writing anything.
    int rc = SQLITE_OK;
    LocalStatement select = Prepare(db_.get(), kSelectAll, rc);
    sqlite3_stmt* raw = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    if (rc != SQLITE_OK) {
        problem = "not a progress file of this game (" + Describe(db_.get(), rc) + ")";
        return false;
    }
    return true;
}

bool SqliteProgressStore::CreateSchema() {
    if (Exec(kCreateSchema)) return true;
    if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteProgressStore::LoadEntries(std::string& problem) {
    sqlite3* db = db_.get();
    int rc = SQLITE_OK;
    LocalStatement select = Prepare(db, kSelectAll, rc);
    if (rc != SQLITE_OK) {
        problem = Describe(db, rc);
        return false;
    }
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
            entries_.Load(text(0), static_cast<int>(sqlite3_column_int64(select.get(), 2)));
        } else if (type == kTypeText) {
            entries_.Load(text(0), text(3));
        }
    }
    if (rc != SQLITE_DONE) {
        problem = Describe(db, rc);
        return false;
    }
    return true;
}

bool SqliteProgressStore::Exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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

void SqliteProgressStore::SetInt(std::string_view key, int value) {
    entries_.SetInt(key, value);
}

std::string SqliteProgressStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return entries_.GetString(key, defaultValue);
}

void SqliteProgressStore::SetString(std::string_view key, std::string_view value) {
    entries_.SetString(key, value);
}

bool SqliteProgressStore::HasKey(std::string_view key) const {
    return entries_.Has(key);
}

bool SqliteProgressStore::Flush() {
    if (entries_.Changed().empty()) return true;
    if (!db_) return false;

    sqlite3* db = db_.get();
    sqlite3_stmt* upsert = upsert_.get();
    bool ok = Exec("BEGIN IMMEDIATE");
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
    }
    ok = ok && Exec("COMMIT");
    if (!ok) {
        const std::string why = Describe(db, sqlite3_extended_errcode(db));
        if (sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        if (!flushFailing_) {
            std::fprintf(stderr, "kombrix: could not save progress to '%s' (%s); will retry at the next save\n",
                         file_.c_str(), why.c_str());
        }
        flushFailing_ = true;
        return false;
    }
    flushFailing_ = false;
    entries_.ClearChanged();
    return true;
}

}  // namespace platform
