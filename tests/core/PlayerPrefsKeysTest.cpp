// The stored key names are the save format: they must stay exactly these strings and never collide.
#include "core/PlayerPrefsKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/store/MemoryProgressStore.h"

namespace Drovane {
namespace {

using Keys = PlayerPrefsKeys;

// Pairs each key constant with its literal stored text, so renaming a constant is harmless but
// changing its string fails: progress saved under the old string would no longer be found. A new
// key needs a row here at the same position as in kAll.
TEST(PlayerPrefsKeysTest, KeyStringsAreTheSavedOnesAndDistinct) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {Keys::PPK_SAVED_LEVEL, "KOMBRIX_SAVED_LEVEL"},
        {Keys::PPK_SAVED_USER_NAME, "KOMBRIX_SAVED_USERNAME"},
        {Keys::PPK_TOTAL_COINS, "KOMBRIX_TOTAL_COINS"},
        {Keys::PPK_SOUND, "KOMBRIX_SOUND"},
        {Keys::PPK_MUSIC, "KOMBRIX_MUSIC"},
        {Keys::PPK_SELECTED_CHARACTER, "KOMBRIX_CURRENT_CHARACTER_INDEX"},
        {Keys::PPK_IS_CLAIMED_LAST_REWARD, "KOMBRIX_IS_CLAIMED_LAST_REWARD"},
        {Keys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD, "KOMBRIX_SAVED_DAY_TIME_OF_LATEST_REWARD"},
        {Keys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, "KOMBRIX_SAVED_DAILY_REWARD_CONFIGURATION_INDEX"},
    };
    // Views compare by their text, so two constants holding the same string collapse into one
    // entry and the size falls below the nine rows.
    std::set<std::string_view> distinct;
    for (const auto& [key, saved] : keys) {
        EXPECT_EQ(key, saved);
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), std::size(keys));

    // The list the roster's names are checked against holds every key, each under the shared prefix.
    ASSERT_EQ(std::size(Keys::kAll), std::size(keys));
    // Equal sizes were asserted first, so indexing both lists with i stays in range. The order of
    // kAll counts as well as its content.
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(Keys::kAll[i], keys[i].first);
        EXPECT_TRUE(Keys::kAll[i].starts_with(Keys::kPrefix)) << Keys::kAll[i];
    }
}

// With nothing stored, a read gives back the fallback its caller passes, or 0 or an empty string
// without one. The starting progress therefore lives in these fallbacks, such as 1 for the level
// and the sound.
TEST(PlayerPrefsKeysTest, AFreshInstallReadsAsTheStartingProgress) {
    constexpr int kInitialCoins = 250;  // stands in for the wallet's configured starting coins
    const platform::MemoryProgressStore fresh;
    EXPECT_EQ(fresh.GetInt(Keys::PPK_SAVED_LEVEL, 1), 1);
    EXPECT_EQ(fresh.GetString(Keys::PPK_SAVED_USER_NAME), "");
    EXPECT_EQ(fresh.GetInt(Keys::PPK_TOTAL_COINS, kInitialCoins), kInitialCoins);
    EXPECT_EQ(fresh.GetInt(Keys::PPK_SOUND, 1), 1);
    EXPECT_EQ(fresh.GetInt(Keys::PPK_MUSIC, 1), 1);
    EXPECT_EQ(fresh.GetInt(Keys::PPK_SELECTED_CHARACTER), 0);
    EXPECT_EQ(fresh.GetInt(Keys::PPK_IS_CLAIMED_LAST_REWARD), 0);
    EXPECT_FALSE(fresh.HasKey(Keys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD)) << "absent until the first claim";
    EXPECT_EQ(fresh.GetInt(Keys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX), 0);
}

}  // namespace
}  // namespace Drovane
