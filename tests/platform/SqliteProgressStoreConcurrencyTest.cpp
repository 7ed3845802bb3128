// Copies of the game started together on a new install share one fresh progress file without a word.
#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 3;
constexpr int kRounds = 25;

// Exit codes of one copy, so the parent can say what went wrong.
constexpr int kFellBackToMemory = 3;
constexpr int kFlushFailed = 4;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ends a copy with everything it said on stderr written out.
[[noreturn]] void Exit(int code) {
    std::fflush(stderr);
    _exit(code);
}

// One copy: waits for the start signal, opens the store, writes a key of its own and flushes it.
[[noreturn]] void RunCopy(const fs::path& file, int copy, int startFd, const fs::path& errors) {
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr) _exit(2);
    char go = 0;
    if (read(startFd, &go, 1) < 0) _exit(2);  // returns when the parent closes its end
    SqliteProgressStore store(file);
    if (!store.IsPersistent()) Exit(kFellBackToMemory);
    store.SetInt("copy-" + std::to_string(copy), copy + 1);
    if (!store.Flush()) Exit(kFlushFailed);
    Exit(0);
}

TEST(SqliteProgressStoreConcurrencyTest, CopiesOpeningOneFreshFileTogetherAllKeepItAndSave) {
    store_test::ScratchDir dir;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir / std::to_string(round);
        fs::create_directories(folder);
        const fs::path file = folder / "progress.db";

        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < kCopies; ++copy) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                RunCopy(file, copy, start[0], dir / ("errors-" + std::to_string(copy)));
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);  // every copy starts now

        for (int copy = 0; copy < kCopies; ++copy) {
            int status = 0;
            const pid_t child = children[static_cast<size_t>(copy)];
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const std::string errors = ReadAll(dir / ("errors-" + std::to_string(copy)));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "copy " << copy << " ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ": "
                << errors;
            EXPECT_EQ(errors, "") << "copy " << copy;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
                << "a copy moved the fresh file aside: " << entry.path();
        }
        SqliteProgressStore reopened(file);
        for (int copy = 0; copy < kCopies; ++copy) {
            EXPECT_EQ(reopened.GetInt("copy-" + std::to_string(copy)), copy + 1) << "copy " << copy << "'s flush";
        }
        if (HasFailure()) break;  // one failing round tells the story
    }
}

}  // namespace
}  // namespace platform
