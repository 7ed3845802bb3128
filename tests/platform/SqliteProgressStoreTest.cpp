// The SQLite progress store: what survives a reopen, where the file goes, and how failures are survived.
#include "platform/store/SqliteProgressStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/ScopedEnv.h"
#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

using store_test::ScopedEnv;
using store_test::ScratchDir;

// Counts line ends, not pieces of text: "a\nb" gives 1, and a message without a final newline is
// not counted.
long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class SqliteProgressStoreTest : public ::testing::Test {
protected:
    // Declared before file, which is built from it during construction.
    ScratchDir dir;
    const std::filesystem::path file = dir / "progress.db";
};

TEST_F(SqliteProgressStoreTest, FlushedValuesSurviveReopenAndUnflushedOnesAreDropped) {
    {
        SqliteProgressStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("KOMBRIX_SAVED_LEVEL", 7);
        store.SetString("KOMBRIX_SAVED_USERNAME", "Pia");
        store.SetInt("switches", 3);
        // A key holds one value of one type, so the string replaces the 3 set just before. After
        // the reopen, GetInt on this key therefore gives its default of -1.
        store.SetString("switches", "now a string");
        // The lowest int shows that sign and full width survive storage.
        store.SetInt("KOMBRIX_TOTAL_COINS", INT_MIN);
        ASSERT_TRUE(store.Flush());
        // Both changes come after the flush, so the reopened store must show level 7, not 8, and
        // lack the other key.
        store.SetInt("KOMBRIX_SAVED_LEVEL", 8);
        store.SetInt("never-flushed", 1);
    }  // closing does not flush: the app flushes on pause and quit
    SqliteProgressStore store(file);
    EXPECT_EQ(store.GetInt("KOMBRIX_SAVED_LEVEL"), 7);
    EXPECT_EQ(store.GetString("KOMBRIX_SAVED_USERNAME"), "Pia");
    EXPECT_EQ(store.GetString("switches"), "now a string");
    EXPECT_EQ(store.GetInt("switches", -1), -1);
    EXPECT_EQ(store.GetInt("KOMBRIX_TOTAL_COINS"), INT_MIN);
    EXPECT_FALSE(store.HasKey("never-flushed"));
}

TEST_F(SqliteProgressStoreTest, DefaultFileLivesInTheXdgDataFolderWhichIsCreated) {
    // Points the default location into the scratch folder, so the test does not touch the progress
    // of whoever runs it. Neither "deep" nor "data" exists yet, so several levels have to be
    // created.
    ScopedEnv data("XDG_DATA_HOME", (dir / "deep" / "data").c_str());
    const std::filesystem::path expected = dir / "deep" / "data" / "kombrix" / "progress.db";
    EXPECT_EQ(SqliteProgressStore::DefaultFile(), expected);
    {
        SqliteProgressStore store;
        EXPECT_EQ(store.File(), expected);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("KOMBRIX_MUSIC", 0);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(expected));
    // The default of 1 differs from the saved 0, so a lost value cannot pass for a stored one.
    EXPECT_EQ(SqliteProgressStore(expected).GetInt("KOMBRIX_MUSIC", 1), 0);
}

TEST_F(SqliteProgressStoreTest, SqlLookingKeysAndValuesAreKeptAsData) {
    // Each text serves as a key and as a value. The split literals matter: a hex escape takes in
    // every hex digit that follows, so the "c" and "de" must start new literals. The explicit
    // length of 10, 3 + 1 + 6, keeps the NUL and what follows it, where a plain literal would end
    // at "nul".
    const std::string tricky[] = {
        "'; DROP TABLE progress; --",
        "Robert'); DROP TABLE progress;--",
        "\"double\" and 'single' quotes",
        "?1 ?2 :name @x $y",
        "100% _like_ \\ escapes",
        "line\nbreak\ttab",
        "\xc3\xbc"
        "n"
        "\xc3\xaf"
        "c"
        "\xc3\xb8"
        "de \xf0\x9f\x8e\xae",
        std::string("nul\0inside", 10),
        "",
    };
    {
        SqliteProgressStore store(file);
        int n = 0;
        for (const std::string& text : tricky) {
            store.SetString(text, text);
            // The prefix gives the number a key of its own. Under the bare text it would replace
            // the string just stored.
            store.SetInt("int:" + text, ++n);
        }
        // An ordinary key among the odd ones shows that the table still takes and returns normal
        // rows.
        store.SetInt("plain", 1);
        ASSERT_TRUE(store.Flush());
    }
    testing::internal::CaptureStderr();
    SqliteProgressStore store(file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the file must still be an intact progress file";
    // Counts up again in the same order as the writing loop, so each number must come back under
    // the very key it was stored with.
    int n = 0;
    for (const std::string& text : tricky) {
        SCOPED_TRACE(text);
        EXPECT_EQ(store.GetString(text, "missing"), text);
        EXPECT_EQ(store.GetInt("int:" + text), ++n);
    }
    EXPECT_EQ(store.GetInt("plain"), 1);
}

TEST_F(SqliteProgressStoreTest, FlushWritesOnlyTheKeysThisStoreChanged) {
    // Two copies of the game on one file: each flush must leave the other's keys alone.
    SqliteProgressStore first(file);
    first.SetInt("coins", 100);
    first.SetInt("level", 1);
    ASSERT_TRUE(first.Flush());

    // Opened after the first flush, so it starts from 100 coins and its 250 is a real change. The
    // first store still holds 100 in memory.
    SqliteProgressStore second(file);
    second.SetInt("coins", 250);
    ASSERT_TRUE(second.Flush());

    // A real change, so the flush below has something to commit and could carry the stale 100
    // along.
    first.SetInt("level", 2);
    first.SetInt("coins", 100);  // the value it already holds: no change, so not written
    ASSERT_TRUE(first.Flush());

    SqliteProgressStore reopened(file);
    // Had the first store written all it holds, this would be 100 again.
    EXPECT_EQ(reopened.GetInt("coins"), 250);
    EXPECT_EQ(reopened.GetInt("level"), 2);
}

TEST_F(SqliteProgressStoreTest, AFailedFlushKeepsTheWritesForTheNextOne) {
    SqliteProgressStore store(file);
    store.SetInt("KOMBRIX_SAVED_LEVEL", 3);
    ASSERT_TRUE(store.Flush());

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything. Until the
    // blocker commits, no other connection can write, so the store's flushes must fail.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetInt("KOMBRIX_SAVED_LEVEL", 4);
    store.SetString("KOMBRIX_SAVED_USERNAME", "Pia");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(errors), 1) << "one line per run of failures, not per attempt:\n" << errors;
    EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
    // A failed flush does not roll memory back: the game goes on seeing the new level while the
    // file still holds 3.
    EXPECT_EQ(store.GetInt("KOMBRIX_SAVED_LEVEL"), 4);

    // Ends the empty transaction and releases the write lock.
    ASSERT_EQ(sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);
    // Nothing was set since the failures, so the values found after the reopen can only come from
    // writes the store had kept.
    EXPECT_TRUE(store.Flush());

    SqliteProgressStore reopened(file);
    EXPECT_EQ(reopened.GetInt("KOMBRIX_SAVED_LEVEL"), 4);
    EXPECT_EQ(reopened.GetString("KOMBRIX_SAVED_USERNAME"), "Pia");
}

TEST_F(SqliteProgressStoreTest, TheFlushListenerHearsEachCommitWithWhatItWrote) {
    using Committed = SqliteProgressStore::Committed;
    SqliteProgressStore store(file);
    store.SetInt("KOMBRIX_SAVED_LEVEL", 1);
    ASSERT_TRUE(store.Flush());  // before the listener: not heard

    std::vector<Committed> heard;
    // The listener refers to heard, which is destroyed before store because it was declared later.
    // No flush may happen between the two with the listener still in place.
    store.SetFlushListener([&](const Committed& committed) { heard.push_back(committed); });
    store.SetInt("KOMBRIX_SAVED_LEVEL", 3);
    store.SetString("KOMBRIX_SAVED_USERNAME", "Pia");
    store.SetInt("KOMBRIX_TOTAL_COINS", 5);
    store.SetInt("KOMBRIX_TOTAL_COINS", 7);  // only the last value is written
    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(heard.size(), 1u);
    // Three entries for four calls: the 5 coins were overwritten by 7 before the flush, so only
    // the 7 was committed.
    EXPECT_EQ(heard[0],
              (Committed{{"KOMBRIX_SAVED_LEVEL", 3}, {"KOMBRIX_SAVED_USERNAME", "Pia"}, {"KOMBRIX_TOTAL_COINS", 7}}));

    store.SetInt("KOMBRIX_SAVED_LEVEL", 3);  // the value it holds: no change, so nothing to commit
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(heard.size(), 1u) << "a flush that commits nothing is not heard";

    // The same write lock as in the failed-flush test, held so that the next flush cannot commit.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("KOMBRIX_SAVED_LEVEL", 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Flush());
    // The text is dropped, but the call is needed: it ends the capture, and GoogleTest allows only
    // one capture of stderr at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(heard.size(), 1u) << "a failed commit is not heard";
    ASSERT_EQ(sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(blocker);

    ASSERT_TRUE(store.Flush());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (Committed{{"KOMBRIX_SAVED_LEVEL", 4}})) << "the retry commits what the failed one kept";

    // A null listener switches the reports off. The flush below does commit a change, so the count
    // staying at 2 shows that nobody was told.
    store.SetFlushListener(nullptr);
    store.SetInt("KOMBRIX_SAVED_LEVEL", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SqliteProgressStoreTest, WithNoUsableFolderItKeepsWorkingInMemory) {
    // A regular file stands where a folder is needed, so creating the folders below it fails
    // whatever the user's rights, for root as well.
    std::ofstream(dir / "not-a-folder") << "x";
    const std::filesystem::path impossible = dir / "not-a-folder" / "kombrix" / "progress.db";

    testing::internal::CaptureStderr();
    SqliteProgressStore store(impossible);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(errors), 1) << errors;
    EXPECT_NE(errors.find(impossible.string()), std::string::npos) << errors;

    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("KOMBRIX_TOTAL_COINS", 40);
    // Reads and writes work from memory as usual, so the game can be played even though Flush
    // reports false.
    EXPECT_EQ(store.GetInt("KOMBRIX_TOTAL_COINS"), 40);
    EXPECT_FALSE(store.Flush()) << "nothing is durable without a file";
    // Still the single byte written above: the store did not replace the file in its way with a
    // folder.
    EXPECT_EQ(std::filesystem::file_size(dir / "not-a-folder"), 1u);
}

}  // namespace
}  // namespace platform
