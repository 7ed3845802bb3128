// Mesh uploads: interleaved vertices with face normals (white and zero uv where the mesh has no such stream),
// indexed, each distinct corner once.
#include "platform/gl/GlMeshCache.h"

#include <algorithm>
#include <cstring>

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
    // Every triangle gets vertices of its own carrying its face normal (the meshes are low-poly and
    // flat-shaded), so the lit pass lights a facet once per vertex instead of deriving it per pixel.
    constexpr size_t kFloats = 12;
    const auto& pos = mesh.Vertices();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.UVs();
    const size_t n = pos.size();
    // Indices out of range would read past the vertices: such a mesh draws as a plain list.
    const auto& idx = mesh.Indices();
    bool indicesOk = idx.size() >= 3;
    for (uint32_t i : idx) indicesOk = indicesOk && i < n;
    const size_t corners = indicesOk ? idx.size() / 3 * 3 : n / 3 * 3;
    auto corner = [&](size_t k) { return indicesOk ? static_cast<size_t>(idx[k]) : k; };
    staging_.resize(corners * kFloats);
    for (size_t k = 0; k < corners; ++k) {
        const size_t i = corner(k);
        const size_t first = k - k % 3;
        const glm::vec3 a = pos[corner(first)], b = pos[corner(first + 1)], c = pos[corner(first + 2)];
        const glm::vec3 normal = glm::cross(b - a, c - a);
        float* v = &staging_[k * kFloats];
        v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z;
        const glm::vec4 colour = col.size() == n ? col[i] : glm::vec4(1.0f);
        v[3] = colour.r, v[4] = colour.g, v[5] = colour.b, v[6] = colour.a;
        const glm::vec2 t = uv.size() == n ? uv[i] : glm::vec2(0.0f);
        v[7] = t.x, v[8] = t.y;
        // + 0 turns a −0 from the cross product into 0, so the corners of one face compare equal.
        v[9] = normal.x + 0.0f, v[10] = normal.y + 0.0f, v[11] = normal.z + 0.0f;
    }
    // Corners equal in every value (the two triangles of a flat quad share two) become one vertex, so
    // the driver shades each of them once per instance instead of once per triangle.
    const auto key = [this](uint32_t k) { return &staging_[static_cast<size_t>(k) * kFloats]; };
    order_.resize(corners);
    for (size_t k = 0; k < corners; ++k) order_[k] = static_cast<uint32_t>(k);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const int c = std::memcmp(key(a), key(b), kFloats * sizeof(float));
        return c != 0 ? c < 0 : a < b;
    });
    index_.resize(corners);
    unique_.clear();
    for (size_t i = 0; i < corners; ++i) {
        if (i == 0 || std::memcmp(key(order_[i]), key(order_[i - 1]), kFloats * sizeof(float)) != 0)
            unique_.insert(unique_.end(), key(order_[i]), key(order_[i]) + kFloats);
        index_[order_[i]] = static_cast<uint32_t>(unique_.size() / kFloats - 1);
    }
    glBindVertexArray(gpu.vertexArray.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_.size() * sizeof(uint32_t)), index_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique_.size() * sizeof(float)), unique_.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = static_cast<GLsizei>(kFloats * sizeof(float));
    glEnableVertexAttribArray(GlAttrib::kPosition);
    glVertexAttribPointer(GlAttrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(GlAttrib::kColor);
    glVertexAttribPointer(GlAttrib::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GlAttrib::kUv);
    glVertexAttribPointer(GlAttrib::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glEnableVertexAttribArray(GlAttrib::kFaceNormal);
    glVertexAttribPointer(GlAttrib::kFaceNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(9 * sizeof(float)));
    for (unsigned i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GlAttrib::kModel0 + i);
        glVertexAttribDivisor(GlAttrib::kModel0 + i, 1);
    }
    gpu.count = static_cast<GLsizei>(corners);
    gpu.vertexCount = static_cast<GLsizei>(unique_.size() / kFloats);
    glBindVertexArray(0);
}

}  // namespace platform
