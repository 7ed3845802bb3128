// A backdrop piece along the course that switches itself off once the character has passed it.
#pragma once

#include "platform/scene/Component.h"

namespace Drovane {

// Marks a backdrop piece; it retires by the left-behind rule and stays off for the rest of the level.
class BackgroundController : public platform::Behaviour<BackgroundController> {
public:
    // The left-behind rule: switches off once more than 15 units behind the living character.
    void OnUpdate() override;
};

}  // namespace Drovane
