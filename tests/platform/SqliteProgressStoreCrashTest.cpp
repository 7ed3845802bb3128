// A writer killed with SIGKILL in the middle of flushing never loses a flushed value nor damages the file.
#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

constexpr int kKeys = 16;
constexpr int kTextKeys = 8;

std::string Key(int i) { return "key-" + std::to_string(i); }

// Long enough that one flush spans several database pages, so a torn write would show.
std::string Text(int value) { return std::to_string(value) + std::string(2000, static_cast<char>('a' + value % 26)); }

// The child: every round writes one increasing value to every key, flushes, then reports the value.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int firstValue, int reportFd) {
    SqliteProgressStore store(file);
    if (!store.IsPersistent()) _exit(3);
    for (int value = firstValue;; ++value) {
        for (int k = 0; k < kKeys; ++k) store.SetInt(Key(k), value);
        for (int k = 0; k < kTextKeys; ++k) store.SetString("text-" + std::to_string(k), Text(value));
        if (!store.Flush()) _exit(4);
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(5);
    }
}

// One reported value, or false at the end of the pipe.
bool ReadReport(int fd, int& value) { return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value); }

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "could not open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(SqliteProgressStoreCrashTest, KillDuringFlushKeepsEveryReportedFlushAndTheFileIntact) {
    store_test::ScratchDir dir;
    const std::filesystem::path file = dir / "progress.db";
    std::mt19937 random(20240611);
    int durable = 0;  // the value every key held after the previous kill

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(file, durable + 1, pipeFds[1]);
        }
        close(pipeFds[1]);

        const int wanted = 3 + static_cast<int>(random() % 25);
        int reported = durable;
        int count = 0;
        for (int value = 0; count < wanted && ReadReport(pipeFds[0], value); ++count) reported = value;
        // The child flushes back to back, so a short random pause lands the kill at varying points of a flush.
        usleep(static_cast<useconds_t>(random() % 1500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (int value = 0; ReadReport(pipeFds[0], value);) reported = value;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_EQ(count, wanted);

        testing::internal::CaptureStderr();
        {
            SqliteProgressStore store(file);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ASSERT_TRUE(store.IsPersistent());
            const int stored = store.GetInt(Key(0), -1);
            // The flush in progress at the kill may have committed without being reported, but no more.
            EXPECT_TRUE(stored == reported || stored == reported + 1) << stored << " vs reported " << reported;
            for (int k = 1; k < kKeys; ++k) EXPECT_EQ(store.GetInt(Key(k), -1), stored) << "a flush is all or nothing";
            for (int k = 0; k < kTextKeys; ++k) {
                EXPECT_TRUE(store.GetString("text-" + std::to_string(k)) == Text(stored)) << "text key " << k;
            }
            durable = stored;
        }
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

}  // namespace
}  // namespace platform
