// GPU copies of textures, uploaded on first use and again when the texture's revision changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gl/GlHandle.h"
#include "platform/render/Texture.h"

namespace platform {

// Textures by address, watched like the mesh cache; a missing texture answers a white one.
// A software driver compiles a shader variant per texture shape it samples, and a power-of-two side
// is a shape of its own, so the white stand-in takes the shape of the textures drawn beside it.
class GlTextureCache {
public:
    // `whiteSide` texels square: 1 beside the 64 × 64 scene textures, 3 beside the painted UI sprites.
    explicit GlTextureCache(int whiteSide = 1);
    // The GL texture name to sample for `texture` (the white one when none or empty).
    GLuint Get(const std::shared_ptr<Texture>& texture, uint64_t frame);
    // Drops entries whose texture died or that were not used since `olderThan`.
    void Sweep(uint64_t olderThan);
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
        std::unique_ptr<GlHandle> gpu;
    };
    GlHandle white_{GlHandle::Kind::Texture};
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace platform
