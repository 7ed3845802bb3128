// The tank as the in-game manager places it and the character rides it.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Base of the tank's controller, so the folders below the tank can place it and seat the character.
class TankSection : public platform::Component {
public:
    // The tank of `engine`'s scene (content links the tank's controller here), or nullptr.
    static TankSection* Find(platform::Engine& engine) { return engine.Instances().Find<TankSection>(); }

    // World position of the seat the character jumps to and rides on.
    virtual glm::vec3 PlayerPosition() const = 0;
    // Dresses the model with the current level's tank mesh and texture.
    virtual void UpdateTankModel() = 0;
};

}  // namespace Drovane
