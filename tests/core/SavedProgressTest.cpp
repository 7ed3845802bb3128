// Stored progress read back within the values the game can play and show, whatever the store holds.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using Drovane::PlayerPrefsKeys;
using Drovane::SavedProgress;

class SavedProgressTest : public ::testing::Test {
protected:
    void SetUp() override { platform::PlayerPrefs::Install(&store); }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }
    platform::MemoryProgressStore store;
};

struct LevelCase {
    const char* name;
    std::optional<int> stored;  // nothing: the key is absent
    int played;                 // the level read back
    int storedAfterCompletion;  // what completing that level leaves in the store
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class SavedLevelRead : public SavedProgressTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SavedLevelRead, IsLimitedToThePlayableLevelsAndTheNextOneNeverWraps) {
    const LevelCase& c = GetParam();
    if (c.stored) store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, *c.stored);
    EXPECT_EQ(SavedProgress::SavedLevel(), c.played);
    EXPECT_EQ(SavedProgress::StoreNextLevel(), c.storedAfterCompletion);
    EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0), c.storedAfterCompletion);
}

// INT_MIN is also what a value one past the int range reads back as from the file.
INSTANTIATE_TEST_SUITE_P(
    Stored, SavedLevelRead,
    ::testing::Values(LevelCase{"Absent", std::nullopt, 1, 2}, LevelCase{"One", 1, 1, 2}, LevelCase{"Seven", 7, 7, 8},
                      LevelCase{"Zero", 0, 1, 2}, LevelCase{"MinusFive", -5, 1, 2}, LevelCase{"IntMin", INT_MIN, 1, 2},
                      LevelCase{"BelowTheTop", SavedProgress::kLastLevel - 1, SavedProgress::kLastLevel - 1,
                                SavedProgress::kLastLevel},
                      LevelCase{"TheTop", SavedProgress::kLastLevel, SavedProgress::kLastLevel,
                                SavedProgress::kLastLevel},
                      LevelCase{"IntMax", INT_MAX, SavedProgress::kLastLevel, SavedProgress::kLastLevel}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SavedProgressTest, ASavedLevelStoredAsTextReadsAsLevelOne) {
    store.SetString(PlayerPrefsKeys::PPK_SAVED_LEVEL, "12");
    EXPECT_EQ(SavedProgress::SavedLevel(), 1);
}

}  // namespace
