// GPU copies of meshes, uploaded on first draw and again when the mesh's revision changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gl/GlHandle.h"
#include "platform/render/Mesh.h"

namespace platform {

// One uploaded mesh: a vertex array over interleaved position, colour, uv and face normal, and an index
// list of three corners a triangle; corners equal in every value are stored once.
struct GlMesh {
    GlHandle vertexArray{GlHandle::Kind::VertexArray};
    GlHandle vertices{GlHandle::Kind::Buffer};
    GlHandle indices{GlHandle::Kind::Buffer};
    GLsizei count = 0;        // indices (GL_UNSIGNED_INT), three a triangle
    GLsizei vertexCount = 0;  // distinct vertices
    // The instance buffer its per-instance attributes were last pointed at (the renderer's to keep).
    mutable GLuint instanceStream = 0;
};

// Meshes by address, each entry watching its mesh so a dead mesh (or a new one at the same address)
// is never drawn from stale data. Unused entries are dropped by Sweep.
class GlMeshCache {
public:
    // The GPU copy of `mesh` (uploaded now if missing or out of date); none for an empty mesh.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh, uint64_t frame);
    // Drops entries whose mesh died or that were not drawn since `olderThan`.
    void Sweep(uint64_t olderThan);
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t revision = 0;
        uint64_t lastUsed = 0;
        std::unique_ptr<GlMesh> gpu;
    };
    void Upload(const Mesh& mesh, GlMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> staging_;           // a vertex per corner
    std::vector<uint32_t> order_, index_;  // corners sorted by their values; each corner's vertex
    std::vector<float> unique_;            // the distinct vertices
};

}  // namespace platform
