// Fades a loose brick's drawing out where it would fly through the camera or across the top of the screen.
#pragma once

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Drovane {

// Sits on a brick beside its body. Only the drawing changes: the body, its position and every contact
// stay as the physics leaves them. A brick still standing in its wall (kinematic) is always drawn.
class DebrisFade : public platform::Behaviour<DebrisFade> {
public:
    // View depths (world units from the camera) at which a loose brick is hidden and fully drawn again.
    static constexpr float kHiddenDepth = 4.0f;
    static constexpr float kShownDepth = 9.0f;
    // Shares of the screen height from the bottom where a brick thrown up starts to fade and is hidden,
    // so bricks flying high never rain over the top bar.
    static constexpr float kFadeFromHeight = 0.84f;
    static constexpr float kHiddenAtHeight = 0.94f;
    // World units above where it stood before a loose brick counts as thrown up: a burst wall far ahead
    // reaches as high on a tall screen, and its bricks must not turn to ghosts where they stood.
    static constexpr float kThrownUpRise = 1.5f;

    // The brick's body, read only for whether it is loose.
    platform::Ref<platform::Rigidbody> body;
    // The brick's drawing.
    platform::Ref<platform::MeshRenderer> visual;
    // What `visual` draws while the brick stands in its wall (only the faces a camera can see there) and
    // from the moment it is loose; without both the drawing's mesh is left alone.
    std::shared_ptr<platform::Mesh> standingMesh, looseMesh;

    // How much of a loose brick is drawn (0 hidden … 1 opaque) at this view depth and screen-height share.
    static float Visibility(float viewDepth, float heightShare);

    // Sets the drawing's alpha from where the main camera sees the brick this frame (switches itself off
    // for good where the renderer makes no picture).
    void OnUpdate() override;
    // Readies the brick's own material while the wall is built, so its first fade in play does not allocate.
    void OnCreated() override;

private:
    float standingHeight_ = 0.0f;  // the world height it last had while still in its wall
};

}  // namespace Drovane
