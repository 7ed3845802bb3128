// The character roster service: the look templates in shop order and the stored selection.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Drovane {

class CharacterInforController;

// Lives on the services object; the templates it points at must share that object's lifetime.
class CharacterContainer : public platform::Behaviour<CharacterContainer> {
public:
    // The roster's templates, in roster order.
    std::vector<platform::Ref<CharacterInforController>> characterInforControllers;

    // The roster's templates, in roster order.
    const std::vector<platform::Ref<CharacterInforController>>& CharacterInforControllers() const {
        return characterInforControllers;
    }
    // The stored index of the selected character (0 when absent); not limited to the roster.
    int SelectedCharacterIndex() const;
    // Stores the selected index and flushes the progress store at once.
    void SetSelectedCharacterIndex(int index);
    // SelectedCharacterIndex limited to 0 … roster size − 1 (0 for an empty roster): a stored value
    // outside the roster (an edited store, a shortened roster) reads as the nearest character.
    int SelectedIndexInRoster() const;
    // The template at SelectedIndexInRoster, or nullptr for an empty roster.
    const CharacterInforController* SelectedCharacter() const;
};

}  // namespace Drovane
