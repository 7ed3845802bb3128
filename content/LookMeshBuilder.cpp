// Low-poly mesh building: lofts, boxes and faces, turned outward part by part.
#include "content/LookMeshBuilder.h"

#include <cmath>

namespace Drovane {

namespace {

// Collects coloured triangles in two parallel arrays, three entries per triangle, and turns them
// into a mesh at the end. Boxes become rings for Loft, and Loft and Quad both add their faces
// through Triangle, the one place that appends. Loft settles the winding of its closed part by the
// sign of its volume, while BoxFaces names the outward side of each face, since an open shell has
// no such volume. TransformFrom and LeaveOutFacing rework the tail of the arrays, from a
// VertexCount taken before the part was added. Build only reads the arrays, and BuildFitted
// stretches its result.
bool IsTip(const LookRing& ring) {
    for (const glm::vec3& p : ring)
        if (glm::distance(p, ring.front()) > 1e-6f) return false;
    return true;
}

// The mean of the points, not the centre of the area; as the hub of a cap it has to see every edge
// of the ring. The ring must have points, or this divides by zero.
glm::vec3 Centroid(const LookRing& ring) {
    glm::vec3 c(0.0f);
    for (const glm::vec3& p : ring) c += p;
    return c / static_cast<float>(ring.size());
}

}  // namespace

// The angle runs from +x towards +z, and the first point is not repeated at the end because Loft
// closes the ring itself. With n = 4, both radii 1 and phase 0, the points in xz are (1, 0), (0,
// 1), (-1, 0) and (0, -1).
LookRing LookMeshBuilder::Ellipse(float cx, float y, float cz, float rx, float rz, int n, float phase) {
    LookRing ring;
    ring.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = phase + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        ring.emplace_back(cx + rx * std::cos(a), y, cz + rz * std::sin(a));
    }
    return ring;
}

void LookMeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
                               const glm::vec3& outward) {
    // The length of n is twice the area, so the test below drops areas under about 5e-8. Loft
    // relies on this at tips, where one half of each side quad collapses.
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-14f) return;  // no area, nothing to draw
    // With no outward direction the given order stays, and the closed part is turned as a whole
    // later.
    const bool flip = glm::dot(outward, outward) > 0.0f && glm::dot(n, outward) < 0.0f;
    positions_.push_back(a);
    positions_.push_back(flip ? c : b);
    positions_.push_back(flip ? b : c);
    // One colour per vertex keeps both arrays the same length, which LeaveOutFacing and Build
    // depend on.
    for (int i = 0; i < 3; ++i) colors_.push_back(color);
}

// Splits along a-c, so the corners must go round the outline in order. Either sense will do, since
// each half is turned towards `outward` by itself.
void LookMeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                           const glm::vec4& color, const glm::vec3& outward) {
    Triangle(a, b, c, color, outward);
    Triangle(a, c, d, color, outward);
}

// Needs at least one ring and one colour, and the same number of points in every ring, because
// point j of one ring is joined to point j of the next.
void LookMeshBuilder::Loft(const std::vector<LookRing>& rings, const std::vector<glm::vec4>& bands,
                           const glm::vec4& firstCap, const glm::vec4& lastCap) {
    // Marks where this part begins, so that the final turning leaves earlier parts alone.
    const size_t from = positions_.size();
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const LookRing& lo = rings[i];
        const LookRing& hi = rings[i + 1];
        // With four rings and two colours, the bands take colours 0, 1 and 1.
        const glm::vec4& color = bands[std::min(i, bands.size() - 1)];
        const size_t n = lo.size();
        for (size_t j = 0; j < n; ++j) {
            // Wraps round, so the last point is joined to the first and the side closes.
            const size_t k = (j + 1) % n;
            Triangle(lo[j], lo[k], hi[k], color);
            Triangle(lo[j], hi[k], hi[j], color);
        }
    }
    // The first cap runs against the bands' edge direction, the last one along it, so every shared
    // edge is walked once each way and the part is consistently wound before it is turned outward.
    // Caps fan from the centroid: a fan from a corner would save two triangles, but its long slivers
    // cost a software rasteriser more on large caps (the near tiles' tops) than the two triangles save.
    auto cap = [&](const LookRing& ring, const glm::vec4& color, bool reversed) {
        // A pointed end already closes the solid.
        if (IsTip(ring)) return;
        const glm::vec3 c = Centroid(ring);
        for (size_t j = 0; j < ring.size(); ++j) {
            const glm::vec3& p = ring[j];
            const glm::vec3& q = ring[(j + 1) % ring.size()];
            if (reversed)
                Triangle(c, q, p, color);
            else
                Triangle(c, p, q, color);
        }
    };
    cap(rings.front(), firstCap, true);
    cap(rings.back(), lastCap, false);
    // Has to come after the caps: the enclosed volume is only meaningful once the part is closed.
    OrientClosedFrom(from);
}

void LookMeshBuilder::Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& color) {
    Box(min, max, color, color);
}

// The underside takes the colour of the sides. The upper ring is a copy of the lower one, so their
// corners match one to one as Loft requires.
void LookMeshBuilder::Box(const glm::vec3& min, const glm::vec3& max, const glm::vec4& sides, const glm::vec4& top) {
    const LookRing lo = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z}, {min.x, min.y, max.z}};
    LookRing hi = lo;
    for (glm::vec3& p : hi) p.y = max.y;
    Loft({lo, hi}, {sides}, sides, top);
}

// `faces` is a sum of BoxFace bits: kTop | kFront is 8 + 16 = 24 and yields two quads, four
// triangles.
void LookMeshBuilder::BoxFaces(const glm::vec3& min, const glm::vec3& max, const glm::vec4& sides,
                               const glm::vec4& top, unsigned faces) {
    const glm::vec3 lo = min, hi = max;
    if (faces & kLeft) Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, sides, {-1, 0, 0});
    if (faces & kRight) Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, sides, {1, 0, 0});
    if (faces & kBottom) Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, sides, {0, -1, 0});
    if (faces & kTop) Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, top, {0, 1, 0});
    if (faces & kFront) Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, sides, {0, 0, -1});
    if (faces & kBack) Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, sides, {0, 0, 1});
}

// Four octagons: the full outline twice, and an outline drawn in by `bevel` at the bottom and top.
// Cutting the full one by twice the bevel lines its corners up with the inner one, so the cut
// faces stay flat at 45 degrees. Width and depth must be at least four bevels and the height two,
// or the outlines cross.
void LookMeshBuilder::BeveledBox(const glm::vec3& min, const glm::vec3& max, float bevel, const glm::vec4& body,
                                 const glm::vec4& rim) {
    // An octagon in xz: the rectangle [x0, x1] × [z0, z1] with its corners cut by `cut`.
    auto octagon = [](float x0, float x1, float z0, float z1, float cut, float y) {
        return LookRing{{x0 + cut, y, z0}, {x1 - cut, y, z0}, {x1, y, z0 + cut}, {x1, y, z1 - cut},
                        {x1 - cut, y, z1}, {x0 + cut, y, z1}, {x0, y, z1 - cut}, {x0, y, z0 + cut}};
    };
    const float b = bevel;
    // The upright sides, the lower cut and the underside share this darker rim. The plain rim
    // colour is left for the upper cut and `body` for the top.
    const glm::vec4 side = glm::vec4(glm::vec3(rim) * 0.92f, rim.a);
    Loft({octagon(min.x + b, max.x - b, min.z + b, max.z - b, b, min.y),
          octagon(min.x, max.x, min.z, max.z, 2.0f * b, min.y + b),
          octagon(min.x, max.x, min.z, max.z, 2.0f * b, max.y - b),
          octagon(min.x + b, max.x - b, min.z + b, max.z - b, b, max.y)},
         {side, side, rim}, side, body);
}

// Closes the gaps in place. `kept` never passes `i`, so no triangle is overwritten before it is
// read. Call it once the part has its final winding, and take vertex counts for later parts
// afterwards, because what lies behind a dropped face moves down.
void LookMeshBuilder::LeaveOutFacing(size_t from, const glm::vec3& direction) {
    size_t kept = from;
    for (size_t i = from; i + 2 < positions_.size(); i += 3) {
        const glm::vec3 n = glm::normalize(glm::cross(positions_[i + 1] - positions_[i], positions_[i + 2] - positions_[i]));
        // 0.9999 is the cosine of about 0.8 degrees, so rounding is forgiven but a bevel next to
        // the face is kept.
        if (glm::dot(n, direction) > 0.9999f) continue;
        for (size_t k = 0; k < 3; ++k) {
            positions_[kept + k] = positions_[i + k];
            colors_[kept + k] = colors_[i + k];
        }
        kept += 3;
    }
    positions_.resize(kept);
    colors_.resize(kept);
}

void LookMeshBuilder::TransformFrom(size_t from, const glm::mat4& m) {
    // The 1 lets the matrix's translation take effect. The resulting w is dropped, so the matrix
    // must not be a perspective one.
    for (size_t i = from; i < positions_.size(); ++i) positions_[i] = glm::vec3(m * glm::vec4(positions_[i], 1.0f));
    // A mirroring matrix turns every face inside out; put them back.
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (size_t i = from; i + 2 < positions_.size(); i += 3) std::swap(positions_[i + 1], positions_[i + 2]);
}

// Sums the signed volumes of the tetrahedra between a central point and each triangle. It flips
// all or nothing, so the triangles must already agree with each other, as those of Loft do.
void LookMeshBuilder::OrientClosedFrom(size_t from) {
    glm::vec3 o(0.0f);
    for (size_t i = from; i < positions_.size(); ++i) o += positions_[i];
    // Nothing was added, and the average below would divide by zero.
    if (positions_.size() == from) return;
    o /= static_cast<float>(positions_.size() - from);
    // Six times the real volume, as only the sign counts. Seen from o = 0, the triangle (1,0,0),
    // (0,1,0), (0,0,1) adds +1 and faces away from o.
    float volume = 0.0f;
    for (size_t i = from; i + 2 < positions_.size(); i += 3)
        volume += glm::dot(positions_[i] - o, glm::cross(positions_[i + 1] - o, positions_[i + 2] - o));
    if (volume < 0.0f)
        for (size_t i = from; i + 2 < positions_.size(); i += 3) std::swap(positions_[i + 1], positions_[i + 2]);
}

std::shared_ptr<platform::Mesh> LookMeshBuilder::Build(const char* name) const {
    auto mesh = std::make_shared<platform::Mesh>(name);
    // Starts at a real vertex, so the origin is not drawn into the bounds of a mesh that lies
    // elsewhere. An empty builder gets a box of no size.
    platform::Bounds box{positions_.empty() ? glm::vec3(0.0f) : positions_.front(),
                         positions_.empty() ? glm::vec3(0.0f) : positions_.front()};
    for (const glm::vec3& p : positions_) box.Encapsulate(p);
    // A flat mesh has no extent on one axis; the floor keeps the uv division below finite.
    const glm::vec3 size = glm::max(box.Size(), glm::vec3(1e-6f));

    // Box projection: each face takes the two coordinates across its main direction, 0..1 over the mesh.
    std::vector<glm::vec2> uvs(positions_.size());
    // Simply 0, 1, 2 and so on: no vertex is shared, which keeps the recalculated normals flat per
    // face.
    std::vector<uint32_t> indices(positions_.size());
    for (size_t i = 0; i + 2 < positions_.size(); i += 3) {
        const glm::vec3 n = glm::abs(glm::cross(positions_[i + 1] - positions_[i], positions_[i + 2] - positions_[i]));
        for (size_t k = i; k < i + 3; ++k) {
            const glm::vec3 t = (positions_[k] - box.min) / size;
            // On a tie x goes before y and y before z. A top face points along y and takes x and
            // z, so its middle in a box gets (0.5, 0.5).
            uvs[k] = n.x >= n.y && n.x >= n.z ? glm::vec2(t.z, t.y)
                     : n.y >= n.z             ? glm::vec2(t.x, t.z)
                                              : glm::vec2(t.x, t.y);
            indices[k] = static_cast<uint32_t>(k);
        }
    }
    mesh->SetVertices(positions_);
    mesh->SetColors(colors_);
    mesh->SetUVs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

// Each axis is stretched on its own, so proportions may change. The uv stay as Build made them.
std::shared_ptr<platform::Mesh> LookMeshBuilder::BuildFitted(const char* name, const platform::Bounds& bounds) const {
    auto mesh = Build(name);
    const platform::Bounds from = mesh->LocalBounds();
    std::vector<glm::vec3> v = mesh->Vertices();
    for (glm::vec3& p : v)
        for (int axis = 0; axis < 3; ++axis) {
            // Going from 0..2 to -0.5..0.5, a vertex at 1.5 lies at 0.75 of the span and lands on
            // 0.25.
            const float span = from.max[axis] - from.min[axis];
            // The extreme vertices land exactly on the target faces, so the bounds match bit for bit.
            if (p[axis] == from.max[axis])
                p[axis] = bounds.max[axis];
            else if (span <= 0.0f || p[axis] == from.min[axis])
                p[axis] = bounds.min[axis];
            else
                p[axis] = bounds.min[axis] + (p[axis] - from.min[axis]) / span * (bounds.max[axis] - bounds.min[axis]);
        }
    mesh->SetVertices(std::move(v));
    // Uneven stretching tilts slanted faces, so the normals from Build no longer fit.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace Drovane
