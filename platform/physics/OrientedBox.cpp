// Exact box tests: separating axes for box pairs, slabs for rays.
#include "platform/physics/OrientedBox.h"

#include <cmath>

namespace platform {

// Builds world-space boxes and tests them exactly, keeping no state outside the box itself. Make
// derives the axes from the normalized rotation once, and the tests then read only centre, axes
// and half extents, so changing the rotation field alone would leave them on the old axes.
// PhysicsWorld::OverlapBox uses Bounds to gather candidates and Overlaps to settle each one, while
// its ray query relies on Raycast.
OrientedBox OrientedBox::Make(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    OrientedBox b;
    b.center = center;
    b.rotation = glm::normalize(rotation);
    b.axes = glm::mat3_cast(b.rotation);
    b.halfExtents = glm::abs(halfExtents);
    return b;
}

// Each world axis sums what the three box axes contribute to it. Half extents (1, 1, 1) turned 45°
// about y reach about 1.414 on x and z, and 1 on y.
void OrientedBox::Bounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 reach;
    for (int i = 0; i < 3; ++i)
        reach[i] = std::fabs(axes[0][i]) * halfExtents.x + std::fabs(axes[1][i]) * halfExtents.y +
                   std::fabs(axes[2][i]) * halfExtents.z;
    min = center - reach;
    max = center + reach;
}

bool OrientedBox::Overlaps(const OrientedBox& b) const {
    const OrientedBox& a = *this;
    // Nearly parallel edges make the cross axes vanish; the epsilon keeps those tests from rejecting on noise.
    constexpr float kParallelEps = 1e-6f;
    // The slack grows with box size, so touching boxes still count after rounding: with ra + rb =
    // 2, a gap up to about 0.000021 passes.
    auto separated = [](float distance, float ra, float rb) { return distance > ra + rb + 1e-5f * (ra + rb) + 1e-6f; };
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelEps;
        }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (separated(std::fabs(t[i]), ea[i], rb)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
        const float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (separated(dist, ra, eb[j])) return false;
    }
    // Cross products of edge directions: axis a_i × b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The cross axis is not normalized: its length scales dist, ra and rb alike, so the
            // comparison still holds.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (separated(dist, ra, rb)) return false;
        }
    }
    return true;
}

bool OrientedBox::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
                          glm::vec3& normal) const {
    const glm::vec3 rel = origin - center;
    float enter = -INFINITY, exit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, axes[i]);
        const float d = glm::dot(dir, axes[i]);
        const float h = halfExtents[i];
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;  // parallel and outside this slab
            continue;
        }
        // For a cube of half extent 1 at the origin and a ray from x = -5 along +x, o = -5 and d =
        // 1 give t0 = 4, t1 = 6 and normal -x.
        const float inv = 1.0f / d;
        float t0 = (-h - o) * inv, t1 = (h - o) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // The last slab entered decides the face; on a tie the lower axis keeps it.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = d > 0.0f ? -1.0f : 1.0f;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    // enter < 0 means the origin is inside (or the box is behind): such a ray ignores the box.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    // Outputs are written only on a hit, so a miss leaves the caller's values alone.
    distance = enter;
    normal = axes[enterAxis] * enterSign;
    return true;
}

}  // namespace platform
