// The stored time of the latest daily reward, as any bytes an edited store may hold: a reading either
// names a real moment that writes back to the same moment, or is refused; the schedule's countdown is
// always within a day and never overflows, whatever the clock reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/LocalClock.h"
#include "services/DailyRewardManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Drovane::DailyRewardManager;
using kxfuzz::Check;
using platform::LocalDateTime;

bool SameMoment(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto claim = DailyRewardManager::ParseClaimTime(text);
    if (!claim) return 0;
    Check(claim->IsValid(), "an accepted claim time is a real calendar moment", std::string(text));
    const std::string written = DailyRewardManager::FormatClaimTime(*claim);
    const auto again = DailyRewardManager::ParseClaimTime(written);
    Check(again && SameMoment(*again, *claim), "a claim time writes back to the same moment", written);
    // The clock below is moved up to 30,000 years either way; readings that far out need years the
    // calendar fields still hold.
    if (claim->year < -100000 || claim->year > 100000) return 0;
    for (const double later : {-1e12, -86400.0, -0.5, 0.0, 0.5, 86399.5, 86400.0, 1e12}) {
        const LocalDateTime now = claim->Plus(later);
        const long long remaining = DailyRewardManager::RemainingSeconds(*claim, now);
        if (later >= 0.0 && later < 86400.0)
            Check(remaining > 0 && remaining <= 86400, "inside the day the countdown lies in 1..86400", written);
        if (later >= 86400.0) Check(remaining <= 0, "after a day the reward is due", written);
        if (later < 0.0) Check(remaining >= 86400, "a clock set back holds the countdown", written);
    }
    return 0;
}
