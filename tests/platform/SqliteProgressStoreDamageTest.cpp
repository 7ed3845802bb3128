// A damaged progress file is moved aside for a fresh one; one that reads but cannot be written is played
// on and left untouched; one that cannot be read is left alone. Each says so in one line on stderr.
#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using store_test::ScratchDir;

// Binary mode and the stream iterators carry every byte over, NULs and newlines included, so two
// results can be compared for exact equality. A path that cannot be opened gives an empty string
// rather than an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is destroyed at the end of the statement, so the bytes have reached the file
// and it is closed before a store opens it. Any earlier content is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's sequence is fixed by the C++ standard, so one size and seed give the same bytes
// on each run and a failing case can be repeated.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Goes to SQLite directly, around the store. sqlite3_open creates a missing file, which the cases
// that start without a progress file depend on. A failed ASSERT leaves only this helper, so a
// caller has to check HasFatalFailure itself.
void RawExec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real progress file with enough rows to span many pages, closed cleanly.
void WriteGoodFile(const fs::path& path) {
    SqliteProgressStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    // The kept-file test and StoredCoins look for this 500, so the numbers must change together.
    store.SetInt("KOMBRIX_TOTAL_COINS", 500);
    // 300 values of 100 characters make 30,000 bytes, several times SQLite's default page of 4096.
    // The letter follows from the index: character-3 is a hundred times 'd', which the kept-file
    // test reads back.
    for (int i = 0; i < 300; ++i)
        store.SetString("character-" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    // Values set but not flushed are dropped when the store closes, so without this the file would
    // hold none of the rows.
    ASSERT_TRUE(store.Flush());
}

// Everything in the folder whose name marks it as a set-aside copy of the progress file itself.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A WAL moved along with the database keeps its suffix, so one set-aside file can leave
        // two names with the same prefix. Leaving the companions out makes the result count
        // databases: progress.db.damaged-1 and progress.db.damaged-1-wal count as one.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.damaged-") && !companion) found.push_back(entry.path());
    }
    return found;
}

// A scratch folder and the progress file's path in it, for a table of cases named by their `name`.
template <class Case>
class ProgressFileTest : public ::testing::TestWithParam<Case> {
protected:
    // Must stay declared before file, because members are initialised in declaration order and
    // file is built from dir. GoogleTest makes a new fixture for each case, so no case sees
    // another's files.
    ScratchDir dir;
    const fs::path file = dir / "progress.db";
};

// GoogleTest puts the returned text into the test's name, so a case name may hold only letters,
// digits and underscores and must be unique within its suite.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct DamageCase {
    const char* name;
    // Starts with an empty scratch folder and must leave something at the path, since the test
    // expects exactly one item to be set aside.
    std::function<void(const fs::path& file)> damage;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failing case would be described by the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SqliteProgressStoreDamageTest : public ProgressFileTest<DamageCase> {};

TEST_P(SqliteProgressStoreDamageTest, IsMovedAsideWithOneLineAndANewFileWorks) {
    GetParam().damage(file);
    // A fatal failure inside the damage function ends only that function, so the test has to stop
    // here itself instead of judging a half-prepared file.
    if (HasFatalFailure() || IsSkipped()) return;
    // One case puts a folder at the path, which has no bytes to compare.
    const bool wasFile = fs::is_regular_file(file);
    const std::string damagedBytes = wasFile ? ReadBytes(file) : "";
    // The WAL has to be read before the store opens, because opening may move or change it.
    const bool hadWal = fs::exists(dir / "progress.db-wal");
    const std::string walBytes = hadWal ? ReadBytes(dir / "progress.db-wal") : "";

    testing::internal::CaptureStderr();
    auto store = std::make_unique<SqliteProgressStore>(file);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    const std::vector<fs::path> aside = SetAsideFiles(dir.Path());
    // Fatal, since the checks below index the first entry.
    ASSERT_EQ(aside.size(), 1u) << errors;
    EXPECT_NE(errors.find(aside[0].string()), std::string::npos) << "the line names where the file went: " << errors;
    if (wasFile) {
        EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the damaged file is kept exactly as it was";
    }
    if (hadWal) {
        // SQLite looks for a WAL under the database's name plus "-wal", so the moved pair must
        // keep that relation to belong together.
        EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == walBytes) << "its WAL goes along with it";
    }

    EXPECT_TRUE(store->IsPersistent());
    // The good file held 500 coins, so a missing key shows that the store began afresh and did not
    // carry over old rows.
    EXPECT_FALSE(store->HasKey("KOMBRIX_TOTAL_COINS"));
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS", 0), 0);
    store->SetInt("KOMBRIX_SAVED_LEVEL", 2);
    EXPECT_TRUE(store->Flush());
    // Closes the store first, so that the reopened one can know the level only from the file.
    store.reset();

    testing::internal::CaptureStderr();
    SqliteProgressStore reopened(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the new file is a healthy one";
    EXPECT_EQ(reopened.GetInt("KOMBRIX_SAVED_LEVEL"), 2);
    // Still one: neither the flush nor the second open set anything else aside.
    EXPECT_EQ(SetAsideFiles(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqliteProgressStoreDamageTest,
    ::testing::Values(DamageCase{"GarbageOverTheFileAndItsWal",
                                 [](const fs::path& file) {
                                     WriteGoodFile(file);
                                     // The size is taken while the good file is still there,
                                     // before WriteBytes truncates it, so the garbage is exactly
                                     // as long as the real data was.
                                     WriteBytes(file, Garbage(fs::file_size(file), 1));
                                     // A WAL left beside the database makes this case go through
                                     // the hadWal checks. The other seed gives it bytes different
                                     // from the database's.
                                     WriteBytes(file.string() + "-wal", Garbage(4096, 2));
                                 }},
                      DamageCase{"TruncatedToHalf",
                                 [](const fs::path& file) {
                                     WriteGoodFile(file);
                                     // The file spans several pages, so half of it still begins
                                     // with a whole SQLite header while pages the header counts on
                                     // are gone.
                                     fs::resize_file(file, fs::file_size(file) / 2);
                                 }},
                      DamageCase{"TruncatedInsideTheHeader",
                                 [](const fs::path& file) {
                                     WriteGoodFile(file);
                                     // An SQLite header takes 100 bytes, so at 60 not even that is
                                     // complete.
                                     fs::resize_file(file, 60);
                                 }},
                      DamageCase{"AnotherProgramsDatabase",
                                 [](const fs::path& file) {
                                     // A healthy database as far as SQLite is concerned, so no
                                     // read error gives it away. Only its contents do: there is no
                                     // progress table and user_version is still 0.
                                     RawExec(file,
                                             "CREATE TABLE scores(name TEXT, points INTEGER);"
                                             "INSERT INTO scores VALUES ('pia', 12);");
                                 }},
                      DamageCase{"RightVersionWrongTable",
                                 [](const fs::path& file) {
                                     // Both the version number and the table name fit, but the
                                     // table has no key or int_value column. A check of the
                                     // version alone would accept it.
                                     RawExec(file,
                                             "CREATE TABLE progress(id INTEGER PRIMARY KEY); PRAGMA user_version = 1;");
                                 }},
                      DamageCase{"AFolderInItsPlace",
                                 [](const fs::path& file) {
                                     fs::create_directories(file);
                                     // The folder is not empty, so it has to be moved as a whole
                                     // with its contents.
                                     WriteBytes(file / "inside", "x");
                                 }}),
    CaseName<DamageCase>);

// --- Files the store may not write or read -------------------------------------------------------------
//
// Root, who runs CI, opens files of mode 0444 and 0000 read-write, so the refusals come from the store's
// opener instead: SQLite's own read-only open, a failed open, and a file system over the real one that
// refuses what a read-only folder or a full disk refuses.

enum class Refusal { NewFiles, Writes };

// Looked up once and kept. The refusing file systems are registered as non-default, so the default
// found here stays the real one.
sqlite3_vfs* RealVfs() {
    static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    return real;
}

// SQLite allocates one block per open file and hands it around as sqlite3_file*. The casts in Real
// and RefusalOf work only while base is the first member.
struct RefusingFile {
    sqlite3_file base;
    sqlite3_file* real;  // the real file's state, right after this struct
    Refusal refusal;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<RefusingFile*>(file)->real; }

Refusal RefusalOf(sqlite3_file* file) { return reinterpret_cast<RefusingFile*>(file)->refusal; }

// The entries are matched by position, so their order must follow sqlite3_io_methods, and the
// leading 3 tells SQLite that the shared-memory and fetch entries are present. Forwarding entries
// pass Real(f), never f, because the real methods expect their own struct. Only writing and
// mapping the WAL index differ from the real file system.
const sqlite3_io_methods kRefusingMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), data, n, at); },
    [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        // A full disk takes no more bytes.
        if (RefusalOf(f) == Refusal::Writes) {
            // A real failed write leaves its cause in errno too. The FullDisk case expects this
            // error's text in the store's message.
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int, int, int, void volatile**) {
        // The WAL's index file beside the database: a read-only folder cannot have it made, a full disk
        // cannot give it its pages (what the real file system answers in each case).
        if (RefusalOf(f) == Refusal::NewFiles) {
            // Mapping is refused in both modes and never forwarded, so no index file is created
            // through these file systems.
            errno = EACCES;
            return SQLITE_CANTOPEN;
        }
        errno = ENOSPC;
        return SQLITE_IOERR_SHMSIZE;
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
};

int RefusingOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* refusing = reinterpret_cast<RefusingFile*>(file);
    // Adding one to the pointer steps over the whole struct to the spare bytes that szOsFile
    // reserved behind it.
    refusing->real = reinterpret_cast<sqlite3_file*>(refusing + 1);
    refusing->refusal = *static_cast<Refusal*>(vfs->pAppData);
    // SQLite calls xClose after a failed open if pMethods is set, so it must be null before any
    // return that refuses.
    file->pMethods = nullptr;
    const bool journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    // Only a journal or WAL that does not exist yet is refused. The database itself and companions
    // already on disk open as usual, and a null name, which SQLite uses for temporary files, is
    // let through before access could be given it.
    if (refusing->refusal == Refusal::NewFiles && journal && name != nullptr && access(name, F_OK) != 0) {
        return SQLITE_READONLY_DIRECTORY;  // what a folder that takes no new files answers
    }
    // The real open gets its own file system object, not vfs, whose pAppData points to a Refusal
    // instead of what the real one keeps there.
    const int rc = RealVfs()->xOpen(RealVfs(), name, refusing->real, flags, outFlags);
    if (rc == SQLITE_OK) file->pMethods = &kRefusingMethods;
    return rc;
}

// The name of a registered file system refusing as asked, passed to sqlite3_open_v2.
const char* RefusingVfsName(Refusal refusal) {
    // SQLite keeps pointers to a registered file system, its name and its pAppData, and these are
    // never unregistered, so all three arrays must live as long as the program.
    static Refusal refusals[] = {Refusal::NewFiles, Refusal::Writes};
    static sqlite3_vfs vfses[2];
    static const char* names[] = {"kombrix-test-read-only-folder", "kombrix-test-full-disk"};
    const int i = refusal == Refusal::NewFiles ? 0 : 1;
    // Static storage starts zeroed, so a null name means not registered yet. Later calls skip the
    // setup and just return the name.
    if (vfses[i].zName == nullptr) {
        // Copying the real one keeps its other functions, such as deleting files and checking
        // access, so only opening is replaced.
        vfses[i] = *RealVfs();
        vfses[i].pNext = nullptr;
        vfses[i].zName = names[i];
        // Room for the wrapper and the real file's state in one block. With the wrapper's size
        // alone, the real open would write past the end.
        vfses[i].szOsFile = static_cast<int>(sizeof(RefusingFile)) + RealVfs()->szOsFile;
        vfses[i].pAppData = &refusals[i];
        vfses[i].xOpen = RefusingOpen;
        // The 0 keeps this from becoming the default, which would make RawExec, StoredCoins and
        // ordinary stores meet the refusals as well.
        sqlite3_vfs_register(&vfses[i], 0);
    }
    return names[i];
}

SqliteProgressStore::Opener OpenOver(Refusal refusal) {
    // The refusal is captured by value because the opener is kept in a test case long after this
    // call has returned.
    return [refusal](const std::string& path, int flags, sqlite3** db) {
        return sqlite3_open_v2(path.c_str(), db, flags, RefusingVfsName(refusal));
    };
}

// What SQLite does with a file of mode 0444: it falls back to opening it read-only.
int OpenReadOnly(const std::string& path, int flags, sqlite3** db) {
    // SQLite wants exactly one access mode, so both writing bits are cleared before the read-only
    // one is set: READWRITE | CREATE, 2 | 4, becomes 1. Other flags pass unchanged.
    return sqlite3_open_v2(path.c_str(), db,
                           (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY, nullptr);
}

// What an open of a file of mode 0000 answers.
int OpenRefused(const std::string&, int, sqlite3** db) {
    *db = nullptr;
    // With a null handle there is no connection to ask for a message, so the reason has to come
    // from the code. "unable to open database file" is SQLite's text for it.
    return SQLITE_CANTOPEN;
}

// Reads the file without the store, so a value held only in memory cannot pass for a saved one.
// Any failure gives -1, distinct from the saved 500 and the unsaved 650.
int StoredCoins(const fs::path& file) {
    sqlite3* db = nullptr;
    int coins = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT int_value FROM progress WHERE key = 'KOMBRIX_TOTAL_COINS'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            coins = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    // Reached after a failed open too, because SQLite usually hands out a connection even then.
    // Closing a null one does nothing.
    sqlite3_close(db);
    return coins;
}

struct KeptCase {
    const char* name;
    std::function<void(const fs::path& file)> prepare;  // after a good file was written
    SqliteProgressStore::Opener opener;
    SqliteProgressStore::Backing backing;  // ReadOnlyFile plays on the saved values, Memory on defaults
    const char* reason;                    // what the line says is wrong
    // Nothing is made beside the file: a WAL index made beside a read-only file is read-only too, and
    // would go on refusing every save after the file is made writable again.
    bool nothingBeside = true;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class SqliteProgressStoreKeptFileTest : public ProgressFileTest<KeptCase> {};

TEST_P(SqliteProgressStoreKeptFileTest, IsNeverMovedNorWrittenAndSaysWhyOnce) {
    const KeptCase& c = GetParam();
    WriteGoodFile(file);
    if (c.prepare) c.prepare(file);
    // Taken after prepare, which may itself change the file, so the comparison at the end covers
    // only what the store did.
    const std::string bytes = ReadBytes(file);

    testing::internal::CaptureStderr();
    auto store = std::make_unique<SqliteProgressStore>(file, c.opener);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    EXPECT_NE(errors.find("will not be saved"), std::string::npos) << errors;

    EXPECT_EQ(store->GetBacking(), c.backing);
    EXPECT_FALSE(store->IsPersistent());
    // The backing decides what can be read: a ReadOnlyFile gives 500 coins and the hundred 'd's,
    // Memory gives the defaults passed in.
    const bool readBack = c.backing == SqliteProgressStore::Backing::ReadOnlyFile;
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS", 0), readBack ? 500 : 0) << "play goes on from what the file holds";
    EXPECT_EQ(store->GetString("character-3"), readBack ? std::string(100, 'd') : "");

    // 650 differs from both 500 and 0, so a change is pending in each case and the flushes below
    // have something to refuse.
    store->SetInt("KOMBRIX_TOTAL_COINS", 650);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the reason was given once, at open";
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS"), 650) << "the change is kept in memory";
    // The store must be closed before the checks on disk, so that anything done while closing is
    // covered as well.
    store.reset();

    // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
    EXPECT_TRUE(ReadBytes(file) == bytes) << "the file is left exactly as it was";
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
    if (c.nothingBeside) {
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(fs::exists(file.string() + suffix)) << suffix;
        }
    }
    // A write could sit in a WAL while the main file's bytes stay equal. This read goes through
    // SQLite on the ordinary file system, which takes a WAL into account.
    EXPECT_EQ(StoredCoins(file), 500);
}

// The two cases that pass false may leave companion files: the full disk refuses writes but not
// the creation of a WAL, and the newer version's file is opened without a refusing opener.
INSTANTIATE_TEST_SUITE_P(
    Kept, SqliteProgressStoreKeptFileTest,
    ::testing::Values(
        KeptCase{"ReadOnlyFile", nullptr, OpenReadOnly, SqliteProgressStore::Backing::ReadOnlyFile, "read-only"},
        KeptCase{"ReadOnlyFolder", nullptr, OpenOver(Refusal::NewFiles), SqliteProgressStore::Backing::ReadOnlyFile,
                 "folder is read-only"},
        KeptCase{"FullDisk", nullptr, OpenOver(Refusal::Writes), SqliteProgressStore::Backing::ReadOnlyFile,
                 "No space left on device", false},
        KeptCase{"SavedByANewerVersion", [](const fs::path& file) { RawExec(file, "PRAGMA user_version = 2"); },
                 nullptr, SqliteProgressStore::Backing::ReadOnlyFile, "newer version of the game (layout version 2)",
                 false},
        KeptCase{"UnreadablePermissions", nullptr, OpenRefused, SqliteProgressStore::Backing::Memory,
                 "unable to open database file"}),
    CaseName<KeptCase>);

TEST(SqliteProgressStoreEmptyFileTest, AZeroLengthFileIsAFreshStoreNotDamage) {
    ScratchDir dir;
    WriteBytes(dir / "progress.db", "");
    testing::internal::CaptureStderr();
    SqliteProgressStore store(dir / "progress.db");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.IsPersistent());
    // A store that had set the file aside would be persistent too, so this check tells the two
    // outcomes apart.
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
}

}  // namespace
}  // namespace platform
