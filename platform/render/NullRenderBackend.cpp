// The headless renderer's bookkeeping.
#include "platform/render/NullRenderBackend.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

// Adds up the sprites, the mesh renderers that have a mesh and the particles instead of drawing
// them. The item total is replaced each frame, while the frame count keeps growing.
void NullRenderBackend::RenderFrame(Engine& /*engine*/, const RenderWorld& world) {
    ++framesRendered_;
    size_t items = world.SpriteRenderers().size();
    for (const MeshRenderer* r : world.MeshRenderers())
        if (r->mesh) ++items;
    for (const ParticleEffect* e : world.ParticleEffects()) items += e->Particles().size();
    lastItems_ = items;
}

}  // namespace platform
