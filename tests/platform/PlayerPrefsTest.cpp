// The progress facade's routing, and the memory store's flush bookkeeping that tests of the game rely on.
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/store/MemoryProgressStore.h"

namespace platform {
namespace {

// Installs a store for one test and always restores the private fallback afterwards.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the facade lets go of the store while it
    // still exists.
    void TearDown() override { PlayerPrefs::Install(nullptr); }
    MemoryProgressStore store;
};

TEST_F(PlayerPrefsTest, RoutesEveryCallToTheInstalledStore) {
    PlayerPrefs::Install(&store);
    PlayerPrefs::SetInt("KOMBRIX_TOTAL_COINS", 120);
    PlayerPrefs::SetString("KOMBRIX_SAVED_USERNAME", "Pia");
    EXPECT_EQ(store.GetInt("KOMBRIX_TOTAL_COINS"), 120);
    EXPECT_EQ(store.GetString("KOMBRIX_SAVED_USERNAME"), "Pia");

    // Writing to the store directly and reading through the facade proves the other direction: the
    // facade keeps no copy of its own.
    store.SetInt("KOMBRIX_SOUND", 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("KOMBRIX_SOUND"));
    // A stored 0 wins over the default 1, so the presence of the key decides and not whether the
    // value is zero. The next line has no such key and gets its default.
    EXPECT_EQ(PlayerPrefs::GetInt("KOMBRIX_SOUND", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("KOMBRIX_MUSIC", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    EXPECT_EQ(store.FlushCount(), 0);
    // Save ends in one Flush of the installed store, taking the count from 0 to 1.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store.FlushCount(), 1);
}

TEST_F(PlayerPrefsTest, WithoutAnInstalledStoreUsesAPrivateOneThatIsNotTheUninstalledStore) {
    PlayerPrefs::Install(&store);
    PlayerPrefs::SetInt("KOMBRIX_SAVED_LEVEL", 4);
    PlayerPrefs::Install(nullptr);

    EXPECT_NE(&PlayerPrefs::Store(), &store);
    // The same key now holds 9 in the fallback and still 4 in the old store, so a write to the
    // wrong one would show.
    PlayerPrefs::SetInt("KOMBRIX_SAVED_LEVEL", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("KOMBRIX_SAVED_LEVEL"), 9);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store.GetInt("KOMBRIX_SAVED_LEVEL"), 4) << "writes after uninstalling must not reach the old store";
    // The Save above flushed the fallback, not the store that had been uninstalled.
    EXPECT_EQ(store.FlushCount(), 0);
}

TEST(MemoryProgressStoreTest, TracksWhetherAnythingChangedSinceTheLastFlush) {
    MemoryProgressStore store;
    EXPECT_FALSE(store.HasUnflushedWrites());
    store.SetInt("KOMBRIX_CURRENT_CHARACTER_INDEX", 2);
    EXPECT_TRUE(store.HasUnflushedWrites());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedWrites());

    store.SetInt("KOMBRIX_CURRENT_CHARACTER_INDEX", 2);
    EXPECT_FALSE(store.HasUnflushedWrites()) << "rewriting the same value is no change";
    store.SetString("KOMBRIX_CURRENT_CHARACTER_INDEX", "2");
    EXPECT_TRUE(store.HasUnflushedWrites()) << "the same digits as another type are a change";
    EXPECT_TRUE(store.Flush());
    // Counts both Flush calls of this test; the writes between them add nothing.
    EXPECT_EQ(store.FlushCount(), 2);
}

}  // namespace
}  // namespace platform
