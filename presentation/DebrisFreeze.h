// Stops simulating a loose brick once it has fallen where nothing can meet it and the camera never looks.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Drovane {

// Sits on a brick beside its body. A loose brick that falls below every collider and out of the main
// camera's view (under its bottom edge or behind it) is frozen where it is: it is left where it fell and
// costs no more steps. The play camera keeps one height and tilt and only moves on along the course, so
// a brick under the bottom of its view or behind it stays out of it for the rest of the level.
class DebrisFreeze : public platform::Behaviour<DebrisFreeze> {
public:
    // World units a brick's centre is raised by before the view test, so the whole brick (about 1.3
    // units from centre to corner) and the camera's shake are clear of the view's edge.
    static constexpr float kViewMargin = 5.0f;

    // The brick's body.
    platform::Ref<platform::Rigidbody> body;

    // True when a brick centred at `position` lies wholly outside the camera's view: under its bottom
    // edge or behind it.
    static bool OutOfView(const platform::Camera& camera, const glm::vec3& position);

    // Freezes the body once it is loose, below every collider and out of view, then switches itself off.
    void OnUpdate() override;
};

}  // namespace Drovane
