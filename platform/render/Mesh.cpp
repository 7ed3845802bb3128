// Mesh data, its bounds, and the few procedural shapes the game builds its content from.
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Holds a mesh's vertex streams and indices on the CPU, and builds boxes, quads and spheres
// through the same setters callers use. Each setter replaces its whole stream and raises the
// revision, but only new positions change the bounds. Normals can be derived from the triangles,
// which needs positions and indices to be set first.
void Mesh::SetVertices(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    bounds_ = Bounds{};
    for (size_t i = 0; i < positions_.size(); ++i) {
        if (i == 0) {
            // Seeds the box with the first point. Growing from the zero box would pull in the
            // origin, so a mesh spanning x 5..6 would report 0..6.
            bounds_.min = bounds_.max = positions_[0];
        } else {
            bounds_.Encapsulate(positions_[i]);
        }
    }
    ++revision_;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    ++revision_;
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    colors_ = std::move(colors);
    ++revision_;
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    ++revision_;
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
    indices_ = std::move(indices);
    ++revision_;
}

// Sums face normals into each triangle's three corners and then normalises, so vertices shared
// between faces shade smoothly while duplicated ones keep a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(positions_.size(), glm::vec3(0.0f));
    // Ignores an incomplete trailing triple. Written as t + 2 < size because size - 2 would wrap
    // around on an empty list.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
        // Unnormalised cross product: larger faces weigh more.
        const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (glm::vec3& v : n) {
        const float len = glm::length(v);
        // A vertex that no triangle uses, or whose faces cancel out, sums to zero length; it gets
        // straight up instead of a division by zero.
        v = len > 0.0f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(n));
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    const glm::vec3 h = 0.5f * size;
    // Each face: outward normal, and the two in-plane axes u, v with cross(v, u) = normal, so the
    // corner order (−u−v, −u+v, +u+v, +u−v) winds clockwise seen from outside.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    std::vector<glm::vec3> pos, nor;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    pos.reserve(24);
    nor.reserve(24);
    uv.reserve(24);
    idx.reserve(36);
    for (const Face& f : faces) {
        // Every face owns four vertices, because a corner shared by three faces could not hold
        // three flat normals.
        const auto base = static_cast<uint32_t>(pos.size());
        const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const glm::vec2& c : corners) {
            // The sum is a corner of the ±1 cube, scaled per axis by the half size: for size (2,
            // 4, 6) the first corner is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
            pos.push_back((f.n + c.x * f.u + c.y * f.v) * h);
            nor.push_back(f.n);
            uv.push_back(0.5f * (c + 1.0f));
        }
        // Two triangles meet on the diagonal 0-2; the third face has base 8 and adds 8, 9, 10, 8,
        // 10, 11.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>("Box");
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nor));
    mesh->SetUVs(std::move(uv));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    const glm::vec2 h = 0.5f * size;
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
    mesh->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Goes up the left side and then across the top, which winds clockwise seen from -z and so
    // agrees with the stored normals.
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    // Raises too small counts to the least that still enclose a volume. The defaults, 12 segments
    // and 8 rings, make 13 * 9 = 117 vertices and 12 * 14 = 168 triangles.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const float pi = 3.14159265358979f;
    std::vector<glm::vec3> pos, nor;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    // (segments + 1) columns so the uv seam gets its own vertices.
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top pole
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            pos.push_back(radius * n);
            nor.push_back(n);
            uv.push_back({static_cast<float>(s) / static_cast<float>(segments),
                          1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto cols = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // In the last segment a + 1 is the seam column, so the index needs no wrap back to
            // column 0.
            const uint32_t a = static_cast<uint32_t>(r) * cols + static_cast<uint32_t>(s);
            const uint32_t b = a + cols;  // one ring down
            // Skip the degenerate halves at the poles.
            if (r != 0) idx.insert(idx.end(), {a, a + 1, b});
            if (r != rings - 1) idx.insert(idx.end(), {a + 1, b + 1, b});
        }
    }
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nor));
    mesh->SetUVs(std::move(uv));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

}  // namespace platform
