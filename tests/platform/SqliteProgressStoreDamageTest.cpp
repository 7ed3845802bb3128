// A progress file that cannot be used is moved aside with one line on stderr, and play goes on from defaults.
#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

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
    store.SetInt("KOMBRIX_TOTAL_COINS", 500);
    for (int i = 0; i < 300; ++i) store.SetString("character-" + std::to_string(i), std::string(100, 'a' + i % 26));
    ASSERT_TRUE(store.Flush());
}

// Everything in the folder whose name marks it as a set-aside copy of the progress file itself.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.damaged-") && !companion) found.push_back(entry.path());
    }
    return found;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class SqliteProgressStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    ScratchDir dir;
    const fs::path file = dir / "progress.db";
};

TEST_P(SqliteProgressStoreDamageTest, IsMovedAsideWithOneLineAndANewFileWorks) {
    GetParam().damage(file);
    if (HasFatalFailure() || IsSkipped()) return;
    const bool wasFile = fs::is_regular_file(file);
    const std::string damagedBytes = wasFile ? ReadBytes(file) : "";
    const bool hadWal = fs::exists(dir / "progress.db-wal");
    const std::string walBytes = hadWal ? ReadBytes(dir / "progress.db-wal") : "";

    testing::internal::CaptureStderr();
    auto store = std::make_unique<SqliteProgressStore>(file);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    const std::vector<fs::path> aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u) << errors;
    EXPECT_NE(errors.find(aside[0].string()), std::string::npos) << "the line names where the file went: " << errors;
    if (wasFile) {
        EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the damaged file is kept exactly as it was";
    }
    if (hadWal) {
        EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == walBytes) << "its WAL goes along with it";
    }

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("KOMBRIX_TOTAL_COINS"));
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS", 0), 0);
    store->SetInt("KOMBRIX_SAVED_LEVEL", 2);
    EXPECT_TRUE(store->Flush());
    store.reset();

    testing::internal::CaptureStderr();
    SqliteProgressStore reopened(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the new file is a healthy one";
    EXPECT_EQ(reopened.GetInt("KOMBRIX_SAVED_LEVEL"), 2);
    EXPECT_EQ(SetAsideFiles(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqliteProgressStoreDamageTest,
    ::testing::Values(
        DamageCase{"GarbageOverTheFileAndItsWal",
                   [](const fs::path& file) {
                       WriteGoodFile(file);
                       WriteBytes(file, Garbage(fs::file_size(file), 1));
                       WriteBytes(file.string() + "-wal", Garbage(4096, 2));
                   }},
        DamageCase{"TruncatedToHalf",
                   [](const fs::path& file) {
                       WriteGoodFile(file);
                       fs::resize_file(file, fs::file_size(file) / 2);
                   }},
        DamageCase{"TruncatedInsideTheHeader",
                   [](const fs::path& file) {
                       WriteGoodFile(file);
                       fs::resize_file(file, 60);
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& file) {
                       RawExec(file, "CREATE TABLE scores(name TEXT, points INTEGER);"
                                     "INSERT INTO scores VALUES ('pia', 12);");
                   }},
        DamageCase{"OurTableUnderAnUnknownLayoutVersion",
                   [](const fs::path& file) {
                       WriteGoodFile(file);
                       RawExec(file, "PRAGMA user_version = 7");
                   }},
        DamageCase{"RightVersionWrongTable",
                   [](const fs::path& file) {
                       RawExec(file, "CREATE TABLE progress(id INTEGER PRIMARY KEY); PRAGMA user_version = 1;");
                   }},
        DamageCase{"AFolderInItsPlace",
                   [](const fs::path& file) {
                       fs::create_directories(file);
                       WriteBytes(file / "inside", "x");
                   }},
        DamageCase{"UnreadablePermissions",
                   [](const fs::path& file) {
                       if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
                       WriteGoodFile(file);
                       chmod(file.c_str(), 0);
                   }},
        DamageCase{"ReadOnlyFile",
                   [](const fs::path& file) {
                       if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
                       WriteGoodFile(file);
                       chmod(file.c_str(), 0444);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(SqliteProgressStoreEmptyFileTest, AZeroLengthFileIsAFreshStoreNotDamage) {
    ScratchDir dir;
    WriteBytes(dir / "progress.db", "");
    testing::internal::CaptureStderr();
    SqliteProgressStore store(dir / "progress.db");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(SetAsideFiles(dir.Path()).empty());
}

}  // namespace
}  // namespace platform
