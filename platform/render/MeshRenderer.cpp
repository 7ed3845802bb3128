// Mesh renderers: material instancing and joining the render world.
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"

namespace platform {

// Lets renderers share a material until one asks for its own writable copy, which is then drawn in
// place of the shared one. A clone duplicates an existing own copy, but not one merely prepared
// ahead. Enabled renderers are listed in the render world.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      mesh(other.mesh),
      castsBlobShadow(other.castsBlobShadow),
      shared_(other.shared_),
      instance_(other.instance_ ? std::make_shared<platform::Material>(*other.instance_) : nullptr) {}

platform::Material& MeshRenderer::Material() {
    if (instance_) return *instance_;
    if (spare_) {
        // Assigned over a copy made ahead, so the name and named colours reuse its room.
        *spare_ = shared_ ? *shared_ : platform::Material();
        instance_ = std::move(spare_);
    } else {
        instance_ = shared_ ? std::make_shared<platform::Material>(*shared_) : std::make_shared<platform::Material>();
    }
    return *instance_;
}

void MeshRenderer::PrepareMaterialInstance() {
    if (!instance_ && !spare_)
        spare_ = shared_ ? std::make_shared<platform::Material>(*shared_) : std::make_shared<platform::Material>();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<platform::Material> material) {
    shared_ = std::move(material);
    // A prepared spare may stay, because Material() assigns the shared values of that moment over
    // it before handing it out.
    instance_.reset();
}

Bounds MeshRenderer::LocalBounds() const { return mesh ? mesh->LocalBounds() : Bounds{}; }

void MeshRenderer::OnEnabled() { RenderWorld::Get().Add(this); }

void MeshRenderer::OnDisabled() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace platform
