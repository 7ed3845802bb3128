// The tank phase's walls as the in-game manager places them after the last platform.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/WallParams.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Implemented by the tank's pool, which hands the walls out; content links the two.
class WallPlacement : public platform::Component {
public:
    // The wall pool of `engine`'s scene, or nullptr.
    static WallPlacement* Find(platform::Engine& engine) { return engine.Instances().Find<WallPlacement>(); }

    // Takes a free wall, puts it at `position` facing +z, switches it on and sets it up from `plan`;
    // returns its position, or nothing when no wall can be had.
    virtual bool PlaceWall(const WallParams& plan, const glm::vec3& position, glm::vec3& placedAt) = 0;
    // Readies, at the level's build, every wall and item the planned walls can ask for, so placing them
    // in play clones nothing.
    virtual void ReserveFor(const std::vector<WallParams>& plans) = 0;
};

}  // namespace Drovane
