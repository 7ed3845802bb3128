// Loose bricks near the camera or high on the screen fade out of the drawing; the physics never sees it.
#include "presentation/DebrisFade.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

float DebrisFade::Visibility(float viewDepth, float heightShare) {
    const float byDepth = std::clamp((viewDepth - kHiddenDepth) / (kShownDepth - kHiddenDepth), 0.0f, 1.0f);
    const float byHeight =
        std::clamp((kHiddenAtHeight - heightShare) / (kHiddenAtHeight - kFadeFromHeight), 0.0f, 1.0f);
    return std::min(byDepth, byHeight);
}

void DebrisFade::OnCreated() {
    if (platform::MeshRenderer* renderer = visual.Get()) renderer->PrepareMaterialInstance();
}

void DebrisFade::OnUpdate() {
    // Only the drawing changes here, so in a run nobody sees the fade leaves the frame loop for good.
    if (platform::RenderWorld::LooksSkipped()) {
        SetEnabled(false);
        return;
    }
    platform::MeshRenderer* renderer = visual.Get();
    if (!renderer) return;
    float alpha = 1.0f;
    const platform::Rigidbody* rigidbody = body.Get();
    // A frozen brick lies out of view for good: its drawing stays as it was last set, and the fade leaves
    // the frame loop.
    if (rigidbody && rigidbody->IsFrozen()) {
        SetEnabled(false);
        return;
    }
    const glm::vec3 position = transform().Position();
    const bool loose = rigidbody && !rigidbody->IsKinematic();
    // Swapped only when it changes: a shared pointer's copy is two atomic counts, per brick and frame.
    if (standingMesh && looseMesh) {
        const std::shared_ptr<platform::Mesh>& look = loose ? looseMesh : standingMesh;
        if (renderer->mesh != look) renderer->mesh = look;
    }
    if (rigidbody && !loose) standingHeight_ = position.y;
    // Standing bricks (most of them) never need the camera.
    const platform::Camera* camera = loose ? platform::Camera::Main() : nullptr;
    const int screenHeight = platform::Engine::Current().ScreenHeight();
    if (loose && camera && screenHeight > 0) {
        const glm::vec3 screen = camera->WorldToScreenPoint(position);
        const bool thrownUp = position.y > standingHeight_ + kThrownUpRise;
        alpha = Visibility(screen.z, thrownUp ? screen.y / static_cast<float>(screenHeight) : 0.0f);
    }
    renderer->SetEnabled(alpha > 0.0f);
    // Opaque bricks keep drawing with the wall's shared material; only a fading one needs its own copy.
    if (alpha >= 1.0f && !renderer->HasMaterialInstance()) return;
    platform::Material& own = renderer->Material();
    own.color.a = alpha;
    own.transparent = alpha < 1.0f;
}

}  // namespace Drovane
