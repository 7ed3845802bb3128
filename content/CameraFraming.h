// The play camera's authored framing: where it stands behind the start, how steeply it looks down and how wide it sees.
#pragma once

#include <glm/vec3.hpp>

namespace Drovane {

// One framing of the play camera; the follow keeps the offset to the character that this pose gives at the start.
struct CameraFraming {
    glm::vec3 position{0.0f};     // world position before the first frame (the character starts at the origin)
    glm::vec3 eulerAngles{0.0f};  // degrees, as the transform takes them
    float fieldOfView = 60.0f;    // vertical, in degrees

    // The game's framing: the character low in the frame with the rows ahead above it, closer behind.
    static CameraFraming Current();
    // The first framing, kept so that recorded bot runs replay to the same results.
    static CameraFraming Classic();
};

}  // namespace Drovane
