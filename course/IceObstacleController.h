// The ice obstacle, animated by cycling through mesh frames.
#pragma once

#include <memory>
#include <vector>

#include "course/ObstacleController.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace Drovane {

// Ice glints by swapping the drawn mesh every 0.2 s while it is switched on.
class IceObstacleController final : public platform::Behaviour<IceObstacleController, ObstacleController> {
public:
    // Starts with this class's own kind; the template may still say otherwise.
    IceObstacleController() { obstacleType = ICE_OBSTACLE; }
    // The renderer whose mesh is the frame shown.
    platform::Ref<platform::MeshRenderer> meshFilter;
    // The animation frames, shown in order.
    std::vector<std::shared_ptr<platform::Mesh>> iceMeshes;
    // Seconds each frame stays on screen.
    static constexpr float kFrameDelay = 0.2f;

    // Moves the ice 0.01 up and starts the frame cycle from frame 0.
    void OnSetup() override;
    // Waits one frame, then shows frame after frame every 0.2 s while switched on.
    platform::Routine CRUpdateMesh();
};

}  // namespace Drovane
