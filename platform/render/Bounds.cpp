// Transforming boxes by their corners.
#include "platform/render/Bounds.h"

namespace platform {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // All 8 corners rather than the centre/extents shortcut: it is exact for any affine matrix,
    // including negative scales, and the box is only built when someone asks for it.
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        if (i == 0) {
            out.min = out.max = p;
        } else {
            out.Encapsulate(p);
        }
    }
    return out;
}

}  // namespace platform
