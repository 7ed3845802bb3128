// Limited reads of the saved level and the sound switches, and the completed-level write.
#include "core/SavedProgress.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace Drovane {

using platform::PlayerPrefs;

int SavedProgress::LimitLevel(long long level) {
    return static_cast<int>(std::clamp<long long>(level, kFirstLevel, kLastLevel));
}

int SavedProgress::SavedLevel() {
    return LimitLevel(PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, kFirstLevel));
}

int SavedProgress::StoreNextLevel() {
    const int next = LimitLevel(static_cast<long long>(SavedLevel()) + 1);
    PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, next);
    return next;
}

bool SavedProgress::SwitchOn(std::string_view key) {
    // Both switches default to on; only an explicit 0 turns one off.
    return PlayerPrefs::GetInt(key, 1) != 0;
}

}  // namespace Drovane
