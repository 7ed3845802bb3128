// The app-lived owner of the screens: builds each once, all closed, and shows one at a time.
#pragma once

#include "core/GameEnums.h"
#include "core/GameScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Singleton.h"

namespace Drovane {

class BaseViewController;
class HomeViewController;
class LeaderboardViewController;
class DailyRewardViewController;
class LoadingViewController;
class IngameViewController;
class ReviveViewController;
class EndGameViewController;
class CharacterViewController;

// App singleton: the first manager wins and survives scene changes, a later one removes its own
// object as it is created. Builds the screens from their templates as children of its object.
// Implements GameScreens, through which the game below tells the screens what happened.
class ViewManager : public platform::Behaviour<ViewManager, GameScreens>, public platform::AppSingleton<ViewManager> {
public:
    // --- Authored fields: the template of each screen that exists so far, in build order ---
    platform::Ref<Drovane::HomeViewController> homeViewTemplate;
    platform::Ref<Drovane::LeaderboardViewController> leaderboardViewTemplate;
    platform::Ref<Drovane::DailyRewardViewController> dailyRewardViewTemplate;
    platform::Ref<Drovane::LoadingViewController> loadingViewTemplate;
    platform::Ref<Drovane::IngameViewController> ingameViewTemplate;
    platform::Ref<Drovane::ReviveViewController> reviveViewTemplate;
    platform::Ref<Drovane::EndGameViewController> endGameViewTemplate;
    platform::Ref<Drovane::CharacterViewController> characterViewTemplate;

    // The built home screen, or nullptr.
    Drovane::HomeViewController* HomeViewController() const;
    // The built leaderboard screen, or nullptr.
    Drovane::LeaderboardViewController* LeaderboardViewController() const;
    // The built daily reward screen, or nullptr.
    Drovane::DailyRewardViewController* DailyRewardViewController() const;
    // The built loading screen, or nullptr.
    Drovane::LoadingViewController* LoadingViewController() const;

    // The built in-game screen, or nullptr before building (or when this manager lost).
    Drovane::IngameViewController* IngameViewController() const;
    // The built revive screen, or nullptr.
    Drovane::ReviveViewController* ReviveViewController() const;
    // The built end-game screen, or nullptr.
    Drovane::EndGameViewController* EndGameViewController() const;
    // The built character shop screen, or nullptr.
    Drovane::CharacterViewController* CharacterViewController() const;

    // The type of the screen shown last; HOME_VIEW before any was shown.
    Drovane::ViewType ActiveViewType() const override { return activeViewType_; }
    // The screen shown last, or nullptr.
    BaseViewController* CurrentViewController() const;

    // Closes the current screen and shows the one of `viewType` (the same type closes and reopens
    // it); a type with no built screen does nothing at all.
    void OnShowView(Drovane::ViewType viewType) override;
    // Forwarded to the in-game screen when it is built.
    void EnableUpgradePanel() override;
    void UpdateMagnetModeActiveTime(float maxActiveTime, float currentActiveTime) override;
    void DisableMagnetModePanel() override;

    // Claims the singleton and builds the screens when its object carries exactly one child.
    void OnCreated() override;
    // Gives Instance up if it is this manager.
    void OnDestroyed() override;

private:
    BaseViewController* ViewOfType(Drovane::ViewType viewType) const;

    platform::Ref<Drovane::HomeViewController> homeViewController_;
    platform::Ref<Drovane::LeaderboardViewController> leaderboardViewController_;
    platform::Ref<Drovane::DailyRewardViewController> dailyRewardViewController_;
    platform::Ref<Drovane::LoadingViewController> loadingViewController_;
    platform::Ref<Drovane::IngameViewController> ingameViewController_;
    platform::Ref<Drovane::ReviveViewController> reviveViewController_;
    platform::Ref<Drovane::EndGameViewController> endGameViewController_;
    platform::Ref<Drovane::CharacterViewController> characterViewController_;
    platform::Ref<BaseViewController> currentViewController_;
    Drovane::ViewType activeViewType_ = Drovane::HOME_VIEW;
};

}  // namespace Drovane
