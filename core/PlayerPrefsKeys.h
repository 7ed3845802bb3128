// The names under which the game keeps its progress; changing one orphans every saved value under it.
#pragma once

#include <string_view>

namespace Drovane {

// Every stored key of the game except the per-character unlock flags, which use the character's name.
class PlayerPrefsKeys {
public:
    PlayerPrefsKeys() = delete;

    // int: the next level to play (1 on a fresh install).
    static constexpr std::string_view PPK_SAVED_LEVEL = "KOMBRIX_SAVED_LEVEL";
    // string: the leaderboard user name (empty until one is confirmed).
    static constexpr std::string_view PPK_SAVED_USER_NAME = "KOMBRIX_SAVED_USERNAME";
    // int: the coin wallet (the wallet's initial coins when absent).
    static constexpr std::string_view PPK_TOTAL_COINS = "KOMBRIX_TOTAL_COINS";
    // int: 1 when sound effects are on, 0 when off.
    static constexpr std::string_view PPK_SOUND = "KOMBRIX_SOUND";
    // int: 1 when music is on, 0 when off.
    static constexpr std::string_view PPK_MUSIC = "KOMBRIX_MUSIC";
    // int: index of the selected character (0 when absent).
    static constexpr std::string_view PPK_SELECTED_CHARACTER = "KOMBRIX_CURRENT_CHARACTER_INDEX";
    // int: 1 when the last reward of the daily cycle was claimed.
    static constexpr std::string_view PPK_IS_CLAIMED_LAST_REWARD = "KOMBRIX_IS_CLAIMED_LAST_REWARD";
    // string: local time of the latest daily claim as "year:month:day:hour:minute:second"; absent before it.
    static constexpr std::string_view PPK_SAVED_DAY_TIME_OF_LATEST_REWARD = "KOMBRIX_SAVED_DAY_TIME_OF_LATEST_REWARD";
    // int: how many rewards of the current daily cycle were claimed.
    static constexpr std::string_view PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX =
        "KOMBRIX_SAVED_DAILY_REWARD_CONFIGURATION_INDEX";

    // The prefix every key above carries; the unlock flags (bare character names) must not.
    static constexpr std::string_view kPrefix = "KOMBRIX_";
    // Every key above, so a character name can be checked against them.
    static constexpr std::string_view kAll[] = {PPK_SAVED_LEVEL,
                                                PPK_SAVED_USER_NAME,
                                                PPK_TOTAL_COINS,
                                                PPK_SOUND,
                                                PPK_MUSIC,
                                                PPK_SELECTED_CHARACTER,
                                                PPK_IS_CLAIMED_LAST_REWARD,
                                                PPK_SAVED_DAY_TIME_OF_LATEST_REWARD,
                                                PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX};
};

}  // namespace Drovane
