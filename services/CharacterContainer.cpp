// The character roster service: the stored selection and the selected look.
#include "services/CharacterContainer.h"

#include "core/PlayerPrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "services/CharacterInforController.h"

namespace Drovane {

int CharacterContainer::SelectedCharacterIndex() const {
    return platform::PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, 0);
}

void CharacterContainer::SetSelectedCharacterIndex(int index) {
    platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SELECTED_CHARACTER, index);
    platform::PlayerPrefs::Save();
}

const CharacterInforController* CharacterContainer::SelectedCharacter() const {
    const int index = SelectedCharacterIndex();
    if (index < 0 || static_cast<size_t>(index) >= characterInforControllers.size()) return nullptr;
    return characterInforControllers[static_cast<size_t>(index)].Get();
}

}  // namespace Drovane
