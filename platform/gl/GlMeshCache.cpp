// Mesh uploads: interleaved vertices (white and zero uv where the mesh has no such stream).
#include "platform/gl/GlMeshCache.h"

#include "platform/gl/GlShaderSources.h"

namespace platform {

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh, uint64_t frame) {
    if (!mesh || mesh->VertexCount() == 0) return nullptr;
    Entry& e = entries_[mesh.get()];
    // An expired watcher means the address now belongs to another mesh.
    const bool stale = !e.gpu || e.source.expired() || e.revision != mesh->Revision();
    if (stale) {
        if (!e.gpu || e.source.expired()) e.gpu = std::make_unique<GlMesh>();
        e.source = mesh;
        e.revision = mesh->Revision();
        Upload(*mesh, *e.gpu);
    }
    e.lastUsed = frame;
    return e.gpu->count > 0 ? e.gpu.get() : nullptr;
}

void GlMeshCache::Sweep(uint64_t olderThan) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired() || it->second.lastUsed < olderThan)
            it = entries_.erase(it);
        else
            ++it;
    }
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
    constexpr size_t kFloats = 9;
    const auto& pos = mesh.Vertices();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.UVs();
    const size_t n = pos.size();
    staging_.resize(n * kFloats);
    for (size_t i = 0; i < n; ++i) {
        float* v = &staging_[i * kFloats];
        v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z;
        const glm::vec4 c = col.size() == n ? col[i] : glm::vec4(1.0f);
        v[3] = c.r, v[4] = c.g, v[5] = c.b, v[6] = c.a;
        const glm::vec2 t = uv.size() == n ? uv[i] : glm::vec2(0.0f);
        v[7] = t.x, v[8] = t.y;
    }
    glBindVertexArray(gpu.vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = static_cast<GLsizei>(kFloats * sizeof(float));
    glEnableVertexAttribArray(GlAttrib::kPosition);
    glVertexAttribPointer(GlAttrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(GlAttrib::kColor);
    glVertexAttribPointer(GlAttrib::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GlAttrib::kUv);
    glVertexAttribPointer(GlAttrib::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    for (unsigned i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GlAttrib::kModel0 + i);
        glVertexAttribDivisor(GlAttrib::kModel0 + i, 1);
    }
    // Indices out of range would read past the vertex buffer: such a mesh draws as a plain list.
    const auto& idx = mesh.Indices();
    bool indicesOk = idx.size() >= 3;
    for (uint32_t i : idx) indicesOk = indicesOk && i < n;
    if (indicesOk) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        gpu.count = static_cast<GLsizei>(idx.size() / 3 * 3);
        gpu.indexed = true;
    } else {
        gpu.count = static_cast<GLsizei>(n / 3 * 3);
        gpu.indexed = false;
    }
    glBindVertexArray(0);
}

}  // namespace platform
