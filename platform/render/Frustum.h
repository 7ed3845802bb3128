// The six clip planes of a view-projection, for skipping whatever lies wholly outside the picture.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

namespace platform {

// The volume GL keeps of a view-projection: −w ≤ x, y, z ≤ w in clip space (so depth as GL clips it).
class Frustum {
public:
    // The planes of `viewProjection` (world to clip space).
    static Frustum FromViewProjection(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane, so nothing of it could reach the picture.
    bool MayShow(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane, (p, 1)) ≥ 0
};

}  // namespace platform
