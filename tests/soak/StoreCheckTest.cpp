// The crash soak's checker tells a sound store from one that lost a reported save or is damaged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "platform/store/SqliteProgressStore.h"
#include "tests/platform/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteProgressStore;

// Saves each value of `levels` in its own commit and dies without closing, as a killed game does, so
// the commits stay in the WAL.
void SaveAndDie(const fs::path& file, std::initializer_list<int> levels) {
    // The store is opened only in the child, so its sudden end leaves the test process and its
    // state untouched.
    const pid_t child = fork();
    if (child == 0) {
        SqliteProgressStore store(file);
        for (int level : levels) {
            store.SetInt("KOMBRIX_SAVED_LEVEL", level);
            if (!store.Flush()) _exit(1);
        }
        // _exit runs no destructors. Returning would destroy the store, and when SQLite closes the
        // last connection to a database it normally moves the WAL into the main file and deletes
        // it.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A failed ASSERT leaves only this helper, so the caller has to look at HasFatalFailure before
    // going on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// One scene for the checker: what is on disk, what was reported, and the exit status and verdict
// expected. A null `store` means no progress file was ever made.
struct CheckCase {
    const char* name;
    std::function<void(const fs::path& file)> store;  // what the killed game left
    const char* report;                               // what it printed
    int status;
    const char* verdict;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class StoreCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StoreCheckTest, JudgesWhatTheKilledGameLeft) {
    const CheckCase& c = GetParam();
    platform::store_test::ScratchDir dir;
    const fs::path file = dir / "progress.db";
    if (c.store) c.store(file);
    if (HasFatalFailure()) return;
    // The temporary stream closes at the end of the statement, so the report is complete before
    // the checker reads it.
    std::ofstream(dir / "report") << c.report;

    // The macro is a string literal that joins its neighbours. The quotes keep a path with spaces
    // in one piece, and stderr is merged in so that a failure shows it. The state file does not
    // exist, so the checker starts from an empty state.
    const std::string command = "'" KOMBRIX_STORE_CHECK "' '" + file.string() + "' '" + (dir / "report").string() +
                                "' '" + (dir / "state").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) output += buffer.data();
    const int raw = pclose(pipe);
    // A checker ended by a signal counts as -1, which no case expects.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << output;
    // The space after the verdict keeps "ok" from matching "ok-unreported".
    EXPECT_TRUE(output.starts_with(std::string("verdict=") + c.verdict + " ")) << output;
}

// The last argument turns each case's name into a test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Soak, StoreCheckTest,
    ::testing::Values(
        CheckCase{"EveryReportedSaveIsThere",
                  [](const fs::path& f) {
                      // The "level 3" line in the report is skipped, as only "flushed" lines
                      // count; applied in order, they leave 4, which the store holds.
                      SaveAndDie(f, {3, 4});
                  },
                  "flushed {\"KOMBRIX_SAVED_LEVEL\":3}\nlevel 3: completed\nflushed {\"KOMBRIX_SAVED_LEVEL\":4}\n", 0,
                  "ok"},
        CheckCase{"KilledAfterACommitBeforeItsLine",
                  [](const fs::path& f) {
                      // The second line has no newline and is ignored, so 3 is expected and 4 is
                      // found. Cutting the WAL back by one commit gives 3, which explains the
                      // difference.
                      SaveAndDie(f, {3, 4});
                  },
                  "flushed {\"KOMBRIX_SAVED_LEVEL\":3}\nflushed {\"KOMBRIX_SAV", 0, "ok-unreported"},
        CheckCase{"AReportedSaveIsMissing", [](const fs::path& f) { SaveAndDie(f, {3}); },
                  "flushed {\"KOMBRIX_SAVED_LEVEL\":3}\nflushed {\"KOMBRIX_SAVED_LEVEL\":4}\n", 1, "lost"},
        CheckCase{"TwoCommitsBeyondTheReport",
                  [](const fs::path& f) {
                      // One commit back the store holds 4, still not the reported 3, so the extra
                      // commit does not explain it and the 5 found counts as one lost value.
                      SaveAndDie(f, {3, 4, 5});
                  },
                  "flushed {\"KOMBRIX_SAVED_LEVEL\":3}\n", 1, "lost"},
        CheckCase{"GarbageInPlaceOfTheFile", [](const fs::path& f) { std::ofstream(f) << std::string(8192, 'x'); }, "",
                  2, "damaged"},
        CheckCase{"KilledBeforeTheFileWasMade", nullptr, "", 0, "ok"}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

}  // namespace
