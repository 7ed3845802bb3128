// The course's platforms as the in-game manager places them and sweeps the ground colour over them.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/PlatformParams.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace Drovane {

// Implemented by the course's pool, which hands the platforms out; content links the two.
class CoursePlacement : public platform::Component {
public:
    // The course pool of `engine`'s scene, or nullptr.
    static CoursePlacement* Find(platform::Engine& engine) { return engine.Instances().Find<CoursePlacement>(); }

    // Takes a free platform, puts it at `position`, switches it on, gives it its own copy of
    // `groundMaterial` on its first use and `color` (when given), then sets it up from `plan`.
    // Does nothing when no platform can be had.
    virtual void PlacePlatform(const PlatformParams& plan, const glm::vec3& position,
                               const std::shared_ptr<platform::Material>& groundMaterial, const glm::vec4* color) = 0;
    // Readies, at the level's build, `shownAtOnce` platforms and as many tiles and pickups as that
    // many consecutive planned platforms can hold, so placing them in play clones nothing.
    virtual void ReserveFor(const std::vector<PlatformParams>& plans, int shownAtOnce) = 0;
    // Sweeps `color` over the shown platforms, nearest first, each 0.1 s after the one before.
    virtual void ChangeGroundColor(const glm::vec4& color) = 0;
};

}  // namespace Drovane
