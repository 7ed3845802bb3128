// The character roster service: the stored selection and the selected look.
#include "services/CharacterContainer.h"

#include <algorithm>

#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "services/CharacterInforController.h"

namespace Drovane {

int CharacterContainer::SelectedCharacterIndex() const {
    return platform::PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 0);
}

// The index is stored unchecked; SelectedIndexInRoster limits it when it is read.
void CharacterContainer::SetSelectedCharacterIndex(int index) {
    platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, index);
    platform::PlayerPrefs::Save();
}

int CharacterContainer::SelectedIndexInRoster() const {
    if (characterInforControllers.empty()) return 0;
    // The roster has at least one entry here, so the upper bound never falls below the lower one,
    // which std::clamp requires. With 4 characters a stored 9 reads as 3 and a stored -2 as 0.
    return std::clamp(SelectedCharacterIndex(), 0, static_cast<int>(characterInforControllers.size()) - 1);
}

const CharacterInforController* CharacterContainer::SelectedCharacter() const {
    // SelectedIndexInRoster answers 0 for an empty roster too, so the subscript below needs this
    // test.
    if (characterInforControllers.empty()) return nullptr;
    return characterInforControllers[static_cast<size_t>(SelectedIndexInRoster())].Get();
}

}  // namespace Drovane
