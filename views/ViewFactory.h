// Builds the screens' UI trees on a 1080 × 1920 reference and the view manager that clones them.
#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace Drovane {

class CharacterViewController;
class DailyRewardViewController;
class EndGameViewController;
class HomeViewController;
class IngameViewController;
class LeaderboardViewController;
class LoadingManager;
class LoadingViewController;
class ReviveViewController;
class UpgradePanelController;
class ViewManager;

// The authored layout of each screen, as template objects with their controllers' fields wired.
class ViewFactory {
public:
    ViewFactory() = delete;

    // A template of the home screen (HOME_VIEW).
    static HomeViewController* BuildHomeViewTemplate(platform::Engine& engine);
    // A template of the leaderboard screen (LEADERBOARD_VIEW), with one row kept switched off below it.
    static LeaderboardViewController* BuildLeaderboardViewTemplate(platform::Engine& engine);
    // A template of the daily reward screen (DAILY_REWARD_VIEW), with one day's item kept switched off below it.
    static DailyRewardViewController* BuildDailyRewardViewTemplate(platform::Engine& engine);
    // A template of the loading screen (LOADING_VIEW).
    static LoadingViewController* BuildLoadingViewTemplate(platform::Engine& engine);
    // A template of the in-game screen (INGAME_VIEW), with the upgrade panel as a hidden child.
    static IngameViewController* BuildIngameViewTemplate(platform::Engine& engine);
    // The tank's upgrade panel under `parent`, inactive, with every element wired.
    static UpgradePanelController* BuildUpgradePanel(platform::Engine& engine, platform::GameObject* parent);
    // A template of the revive screen (REVIVE_VIEW).
    static ReviveViewController* BuildReviveViewTemplate(platform::Engine& engine);
    // A template of the end-game screen (ENDGAME_VIEW).
    static EndGameViewController* BuildEndGameViewTemplate(platform::Engine& engine);
    // A template of the character shop screen (CHARACTER_VIEW); laid out in CharacterViewFactory.cpp.
    static CharacterViewController* BuildCharacterViewTemplate(platform::Engine& engine);
    // The loading scene's own object: a live "LoadingManager" (the scene's builder adds the services
    // object and the view manager before it, as every scene does).
    static LoadingManager* BuildLoadingSceneObjects(platform::Engine& engine);
    // A live view manager object named "ViewManager" that builds its screens from fresh templates.
    // When a manager already exists this one removes itself, and nullptr is returned.
    static ViewManager* BuildViewManager(platform::Engine& engine);
};

}  // namespace Drovane
