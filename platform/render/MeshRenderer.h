// Draws a shared mesh with a material at its object's transform.
#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

// A mesh with a shared material, or this renderer's own copy of it once it was asked for one.
// A clone keeps the original's look: it shares the shared material and gets its own copy of the
// original's instance, if any, so later writes on either side never leak into the other.
class MeshRenderer final : public Behaviour<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    // Copies the authored state; an own material copy is duplicated for the copy, never shared.
    MeshRenderer(const MeshRenderer& other);

    // The drawn mesh (shared); none draws nothing.
    std::shared_ptr<Mesh> mesh;
    // Whether the cheap blob shadow is drawn under this object.
    bool castsBlobShadow = false;

    // This renderer's own material, copied from the shared one on the first call (for writing).
    platform::Material& Material();
    // The shared material as authored; never changed through Material().
    const std::shared_ptr<platform::Material>& SharedMaterial() const { return shared_; }
    // Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<platform::Material> material);
    // Makes the copy Material() will hand out now, so its first call in play does not allocate; until
    // then the shared material is still the one drawn.
    void PrepareMaterialInstance();
    // True once Material() made this renderer's own copy.
    bool HasMaterialInstance() const { return instance_ != nullptr; }
    // What is drawn: the own copy if any, else the shared material (may be none).
    const platform::Material* DrawnMaterial() const { return instance_ ? instance_.get() : shared_.get(); }

    // The mesh's local bounds (a zero box without a mesh).
    Bounds LocalBounds() const override;

    // Joins and leaves the render world.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::shared_ptr<platform::Material> shared_;
    std::shared_ptr<platform::Material> instance_;
    std::shared_ptr<platform::Material> spare_;  // made ahead by PrepareMaterialInstance
};

}  // namespace platform
