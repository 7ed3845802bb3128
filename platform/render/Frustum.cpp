// Clip planes taken from the rows of the view-projection, tested against boxes at their farthest corner.
#include "platform/render/Frustum.h"

namespace platform {

Frustum Frustum::FromViewProjection(const glm::mat4& viewProjection) {
    const glm::mat4 t = glm::transpose(viewProjection);  // t[i] is row i of the matrix
    Frustum f;
    f.planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    return f;
}

bool Frustum::MayShow(const Bounds& box) const {
    for (const glm::vec4& p : planes_) {
        // The corner farthest along the plane's normal: if even it is outside, the whole box is.
        const glm::vec3 far{p.x >= 0.0f ? box.max.x : box.min.x, p.y >= 0.0f ? box.max.y : box.min.y,
                            p.z >= 0.0f ? box.max.z : box.min.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace platform
