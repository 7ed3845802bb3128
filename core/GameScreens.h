// The screens as the game tells them what happened: which one shows, and the in-game screen's panels.
#pragma once

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Implemented by the view manager (content links the two). The game calls it at the very step a
// screen must change, so no screen has to poll the game for these moments.
class GameScreens : public platform::Component {
public:
    // The screens of `engine`'s app, or nullptr.
    static GameScreens* Find(platform::Engine& engine) { return engine.Instances().Find<GameScreens>(); }

    // Closes the current screen and shows the one of `viewType`.
    virtual void OnShowView(ViewType viewType) = 0;
    // The type of the screen shown last; HOME_VIEW before any was shown.
    virtual ViewType ActiveViewType() const = 0;
    // The character sits in the tank: the in-game screen opens the upgrade panel.
    virtual void EnableUpgradePanel() = 0;
    // The tank's magnet mode runs: the in-game screen shows the bar filled to current / max.
    virtual void UpdateMagnetModeActiveTime(float maxActiveTime, float currentActiveTime) = 0;
    // Magnet mode is over: the in-game screen hides the bar.
    virtual void DisableMagnetModePanel() = 0;
};

}  // namespace Drovane
