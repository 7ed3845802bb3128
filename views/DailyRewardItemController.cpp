// A reward day's labels and claimed mark.
#include "views/DailyRewardItemController.h"

#include <string>

#include "core/PlayerPrefsKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiLabel.h"

namespace Drovane {

void DailyRewardItemController::OnSetup(Drovane::DayType dayType, int rewardedCoins) {
    // The label carries the digit of the day's name (DAY_3 → "DAY 3"); the claimed mark reads it back.
    if (platform::UiLabel* day = rewardDayTxt.Get())
        day->SetText("DAY " + std::to_string(static_cast<int>(dayType) + 1));
    if (platform::UiLabel* coins = rewardedCoinTxt.Get()) coins->SetNumber(rewardedCoins);
}

void DailyRewardItemController::HandleClaimedPanel() {
    platform::GameObject* mark = claimedPanel.Get();
    const platform::UiLabel* day = rewardDayTxt.Get();
    if (!mark || !day || day->Text().empty()) return;
    const int n = day->Text().back() - '0';
    const int claimed = platform::PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 0);
    mark->SetActive(n - 1 < claimed);
}

}  // namespace Drovane
