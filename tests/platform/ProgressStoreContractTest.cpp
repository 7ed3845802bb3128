// The behaviour every progress store shares, run against the memory store and the SQLite store alike.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/store/MemoryProgressStore.h"
#include "platform/store/SqliteProgressStore.h"
#include "tests/platform/ScratchDir.h"

namespace platform {
namespace {

using store_test::ScratchDir;

// Holds every kind of store to one set of rules through the IProgressStore interface. Each row
// supplies a factory, the fixture calls it to build a store for the test, and the test bodies
// never learn which kind they have. A rule added as a TEST_P here therefore applies to both stores
// at once.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IProgressStore>(const ScratchDir&)> make;
};

// Lets GoogleTest show the kind's name in messages instead of the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class ProgressStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    ScratchDir dir;
    // The folder must be declared first: members are built in order and destroyed in reverse, so
    // it is ready for the factory and outlives the store. GetParam already works here because
    // GoogleTest sets the parameter before it constructs the fixture.
    std::unique_ptr<IProgressStore> store = GetParam().make(dir);
};

TEST_P(ProgressStoreContract, AbsentKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store->HasKey("KOMBRIX_SAVED_LEVEL"));
    EXPECT_EQ(store->GetInt("KOMBRIX_SAVED_LEVEL"), 0);
    // A second default for the same absent key shows that the first read did not leave its 0
    // behind.
    EXPECT_EQ(store->GetInt("KOMBRIX_SAVED_LEVEL", 1), 1);
    EXPECT_EQ(store->GetString("KOMBRIX_SAVED_USERNAME"), "");
    EXPECT_EQ(store->GetString("KOMBRIX_SAVED_USERNAME", "guest"), "guest");
    EXPECT_FALSE(store->HasKey("KOMBRIX_SAVED_LEVEL")) << "reading with a default must not create the key";
}

TEST_P(ProgressStoreContract, ReadsSeeUnflushedWritesOfBothTypes) {
    // The default used below, 42, is not among these values, so a lost write cannot pass for a
    // stored one. The two limits catch a store that narrows or clips integers.
    const int ints[] = {0, 1, -1, INT_MIN, INT_MAX};
    for (int value : ints) {
        store->SetInt("int", value);
        EXPECT_EQ(store->GetInt("int", 42), value);
    }
    // The explicit length 10 keeps the zero byte and the text after it; built from the bare
    // literal, the string would end after three characters.
    const std::string strings[] = {"", "Pia", std::string(10000, 'x'), std::string("nul\0inside", 10),
                                   "2024:1:5:9:3:0"};
    for (const std::string& value : strings) {
        store->SetString("text", value);
        EXPECT_EQ(store->GetString("text", "default"), value);
    }
    EXPECT_TRUE(store->HasKey("int"));
    EXPECT_TRUE(store->HasKey("text"));
    EXPECT_FALSE(store->HasKey(""));
}

// A string read every frame lands in the caller's own string, reusing its storage once it is large enough.
TEST_P(ProgressStoreContract, ReadStringFillsTheCallersStringAndReusesItsStorage) {
    // At 28 characters the text is longer than the buffer that common standard libraries keep
    // inside a string, so it lives in allocated storage whose address can be compared.
    store->SetString("KOMBRIX_SAVED_DAY_TIME_OF_LATEST_REWARD", "2026:12:25:17:20:45 and more");
    store->SetInt("int", 3);
    std::string out;
    store->ReadString("KOMBRIX_SAVED_DAY_TIME_OF_LATEST_REWARD", out);
    EXPECT_EQ(out, "2026:12:25:17:20:45 and more");
    const char* storage = out.data();
    // Covers a stored string, an absent key and a key that holds an integer. The last two give the
    // default, which is shorter and so fits the storage already there.
    for (const char* key : {"KOMBRIX_SAVED_DAY_TIME_OF_LATEST_REWARD", "absent", "int"}) {
        store->ReadString(key, out, "due");
        EXPECT_EQ(out, std::string(key[0] == 'K' ? "2026:12:25:17:20:45 and more" : "due")) << key;
        EXPECT_EQ(out.data(), storage) << key << ": read into the same storage";
    }
}

TEST_P(ProgressStoreContract, WritingTheOtherTypeReplacesTheValue) {
    store->SetInt("k", 5);
    store->SetString("k", "12");
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetString("k"), "12");
    // Parsing would give 12 and a plain failure 0, so -7 can come from the default alone.
    EXPECT_EQ(store->GetInt("k", -7), -7) << "a string is never parsed as an integer";

    store->SetInt("k", 9);
    // The type changes back as well: the integer replaces the string, and one key never holds
    // both.
    EXPECT_EQ(store->GetInt("k", -7), 9);
    EXPECT_EQ(store->GetString("k", "none"), "none") << "an integer is never printed as a string";
}

TEST_P(ProgressStoreContract, FlushReportsDurableAndKeepsValues) {
    store->SetInt("KOMBRIX_TOTAL_COINS", 350);
    store->SetString("KOMBRIX_SAVED_USERNAME", "Pia");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS"), 350);
    EXPECT_EQ(store->GetString("KOMBRIX_SAVED_USERNAME"), "Pia");
    EXPECT_TRUE(store->Flush()) << "a flush with nothing changed is still durable";
    // A write after a flush must be accepted and flushed like the first one.
    store->SetInt("KOMBRIX_TOTAL_COINS", 360);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("KOMBRIX_TOTAL_COINS"), 360);
}

// A new kind of store needs just a row here to run through all the tests above.
INSTANTIATE_TEST_SUITE_P(
    Stores, ProgressStoreContract,
    ::testing::Values(StoreKind{"Memory", [](const ScratchDir&) { return std::make_unique<MemoryProgressStore>(); }},
                      StoreKind{"Sqlite",
                                [](const ScratchDir& dir) {
                                    // The database file goes into the fixture's own folder, while
                                    // the memory store ignores that argument.
                                    return std::make_unique<SqliteProgressStore>(dir / "progress.db");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace platform
