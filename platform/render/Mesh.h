// Triangle mesh data kept on the CPU: what the renderer uploads and what bounds questions read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

namespace platform {

// Indexed triangles. Front faces wind clockwise seen from outside (the left-handed convention), so
// cross(b − a, c − a) of a triangle points out of the surface. Shared between renderers by shared_ptr.
class Mesh {
public:
    // An empty mesh, optionally named.
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    // Name for debugging and content look-ups.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Replaces the positions and recomputes the local bounds.
    void SetVertices(std::vector<glm::vec3> positions);
    // Per-vertex normals (same count as positions, or empty).
    void SetNormals(std::vector<glm::vec3> normals);
    // Per-vertex colours (same count as positions, or empty).
    void SetColors(std::vector<glm::vec4> colors);
    // Per-vertex texture coordinates (same count as positions, or empty).
    void SetUVs(std::vector<glm::vec2> uvs);
    // Triangle list, three indices per triangle.
    void SetIndices(std::vector<uint32_t> indices);
    // Replaces the normals by area-weighted averages of the adjacent faces' outward normals.
    void RecalculateNormals();

    // The stored streams and their sizes.
    const std::vector<glm::vec3>& Vertices() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& UVs() const { return uvs_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    size_t VertexCount() const { return positions_.size(); }
    size_t TriangleCount() const { return indices_.size() / 3; }

    // Box of the positions in the mesh's own space (zero box at the origin when empty).
    const Bounds& LocalBounds() const { return bounds_; }
    // Bumped on every change, so a renderer knows when to upload again.
    uint64_t Revision() const { return revision_; }

    // A box centred on the origin with 24 vertices (flat normals, a 0..1 uv square per face).
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // A quad in the xy plane centred on the origin, facing −z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));
    // A low-poly uv sphere centred on the origin: `segments` around y (≥ 3), `rings` from pole to pole (≥ 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);

private:
    std::string name_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    uint64_t revision_ = 0;
};

}  // namespace platform
