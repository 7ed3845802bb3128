// The game's shared enumerations; their numeric values are part of the save format and the data files.
#pragma once

namespace Drovane {

// The enumerations are unscoped with a fixed int type, so their values read as in the game's own
// records (`Ingame_Playing`, `SAW_OBSTACLE`) and any int, even one outside the list, converts
// without undefined behaviour. Only the ad kinds are scoped, because UNITY and ADMOB appear in several.

// The state of one level in the play scene.
enum IngameState : int {
    Ingame_Playing,
    Ingame_Revive,
    Ingame_GameOver,
    Ingame_CompleteLevel,
};

// The state of the bouncing character.
enum PlayerState : int {
    Player_Prepare,
    Player_Living,
    Player_Died,
    Player_CompletedLevel,
};

// The screens the view manager can show.
enum ViewType : int {
    HOME_VIEW,
    LEADERBOARD_VIEW,
    DAILY_REWARD_VIEW,
    LOADING_VIEW,
    INGAME_VIEW,
    REVIVE_VIEW,
    ENDGAME_VIEW,
    CHARACTER_VIEW,
};

// The items a destroyed wall frees.
enum ItemType : int {
    COIN,
    MAGNET,
};

// The deadly tile contents.
enum ObstacleType : int {
    SPIKE_OBSTACLE,
    FIRE_OBSTACLE,
    ICE_OBSTACLE,
    SAW_OBSTACLE,
};

// The tiles that multiply the carried points.
enum BoosterType : int {
    X2_POINT,
    X3_POINT,
    X4_POINT,
    X5_POINT,
    X6_POINT,
};

// The tiles that divide or reverse the carried points.
enum TrapType : int {
    DEVIDE_POINT_BY_2,
    DEVIDE_POINT_BY_3,
    DEVIDE_POINT_BY_4,
    DEVIDE_POINT_BY_5,
    REVERSE_POINT,
};

// The days of the daily login reward cycle.
enum DayType : int {
    DAY_1,
    DAY_2,
    DAY_3,
    DAY_4,
    DAY_5,
    DAY_6,
    DAY_7,
    DAY_8,
    DAY_9,
};

// Which provider shows the banner, if any.
enum class BannerAdType : int {
    NONE,
    ADMOB,
    UNITY,
};

// Which provider shows interstitials.
enum class InterstitialAdType : int {
    UNITY,
    ADMOB,
};

// Which provider shows rewarded videos.
enum class RewardedAdType : int {
    UNITY,
    ADMOB,
};

// The easing curves of EasyType, by number; any other number means linear.
enum LerpType : int {
    Liner,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
};

}  // namespace Drovane
