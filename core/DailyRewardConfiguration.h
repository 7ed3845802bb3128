// One day of the daily login reward cycle and the coins it pays.
#pragma once

#include "core/GameEnums.h"

namespace Drovane {

// Authored by the designer as one entry of the cycle, in order; read only at run time.
// The kind is written with its namespace because the getter of the same name hides the type inside the class.
class DailyRewardConfiguration {
public:
    // Which day of the cycle this entry is.
    Drovane::DayType dayType = DAY_1;
    // Coins paid for that day.
    int coinAmount = 0;

    // The day of this entry.
    Drovane::DayType DayType() const { return dayType; }
    // The coins this day pays.
    int CoinAmount() const { return coinAmount; }
};

}  // namespace Drovane
