// One day of the reward screen's cycle: its label, its coins and the mark once it was claimed.
#pragma once

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace platform {
class UiLabel;
}  // namespace platform

namespace Drovane {

// Built once per day of the cycle by the reward screen and kept for the app's life; the claimed mark
// follows the stored number of days claimed in the current cycle.
class DailyRewardItemController : public platform::Behaviour<DailyRewardItemController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiLabel> rewardDayTxt;     // "DAY " and the day's number
    platform::Ref<platform::UiLabel> rewardedCoinTxt;  // the day's coins
    platform::ObjectRef claimedPanel;                  // shown once the day was claimed in this cycle

    // Writes the day label ("DAY 3" for DAY_3) and the day's coins.
    void OnSetup(Drovane::DayType dayType, int rewardedCoins);
    // Shows the claimed mark exactly when the day its label names lies below the stored index.
    void HandleClaimedPanel();
};

}  // namespace Drovane
