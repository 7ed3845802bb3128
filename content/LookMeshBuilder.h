// Builds flat-shaded low-poly meshes from lofted rings, boxes and triangles, one colour per face.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"

namespace Drovane {

// A closed outline of points; every ring of one loft has the same point count.
using LookRing = std::vector<glm::vec3>;

// Collects triangles (each with its own three vertices, so colours and normals stay per face) and
// makes a platform mesh. Every closed part is turned outward on its own after it was added.
class LookMeshBuilder {
public:
    // An ellipse of `n` points at height y around (cx, cz), starting at angle `phase` (radians).
    static LookRing Ellipse(float cx, float y, float cz, float rx, float rz, int n, float phase = 0.0f);

    // One triangle; when `outward` is non-zero the winding is turned to face along it.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
                  const glm::vec3& outward = glm::vec3(0.0f));
    // A flat quad a-b-c-d facing along `outward`.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color,
              const glm::vec3& outward);
    // A closed solid through the rings in order: band i joins ring i and i+1 (colour bands[i], or the
    // last one given), and the end rings get flat caps. A ring whose points all coincide is a tip.
    void Loft(const std::vector<LookRing>& rings, const std::vector<glm::vec4>& bands, const glm::vec4& firstCap,
              const glm::vec4& lastCap);
    // An axis-aligned box from min to max, optionally with one colour on top.
    void Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& color);
    void Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& sides, const glm::vec4& top);
    // The faces of an axis-aligned box, for leaving out those that can never be seen.
    enum BoxFace : unsigned {
        kLeft = 1,     // −x
        kRight = 2,    // +x
        kBottom = 4,   // −y
        kTop = 8,      // +y
        kFront = 16,   // −z, towards the camera
        kBack = 32,    // +z
        kAllFaces = 63,
    };
    // Only the `faces` of an axis-aligned box (an open shell unless all are given), each facing out.
    void BoxFaces(const glm::vec3& min, const glm::vec3& max, const glm::vec4& sides, const glm::vec4& top,
                  unsigned faces);
    // A box with its edges cut at `bevel`: flat top and bottom, the cut faces coloured `rim`.
    void BeveledBox(const glm::vec3& min, const glm::vec3& max, float bevel, const glm::vec4& body,
                    const glm::vec4& rim);

    // Drops the triangles added since vertex `from` whose face points along `direction` (unit): for faces a
    // piece shows no camera while it stays where the game puts it.
    void LeaveOutFacing(size_t from, const glm::vec3& direction);
    // Applies a matrix to every vertex added since vertex `from` (see VertexCount).
    void TransformFrom(size_t from, const glm::mat4& m);
    size_t VertexCount() const { return positions_.size(); }

    // The finished mesh with per-face normals, colours and box-projected uv.
    std::shared_ptr<platform::Mesh> Build(const char* name) const;
    // The same, stretched so its local bounds equal `bounds` exactly (gameplay reads those bounds).
    std::shared_ptr<platform::Mesh> BuildFitted(const char* name, const platform::Bounds& bounds) const;

private:
    // Flips every triangle from vertex `from` on when the part they form encloses negative volume.
    void OrientClosedFrom(size_t from);

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec4> colors_;
};

}  // namespace Drovane
