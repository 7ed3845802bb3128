// Sprite renderers: bounds and joining the render world.
#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderWorld.h"

namespace platform {

Bounds SpriteRenderer::LocalBounds() const {
    const glm::vec3 h{0.5f * size.x, 0.5f * size.y, 0.0f};
    return Bounds::FromCorners(-h, h);
}

void SpriteRenderer::OnEnabled() { RenderWorld::Get().Add(this); }

void SpriteRenderer::OnDisabled() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace platform
