// The play camera: follows the living character sideways and forward at a fixed height, and shakes on death.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// Component on the play scene's camera. Reads the character through Character::Find(engine).
class CameraController : public platform::Behaviour<CameraController> {
public:
    // Smoothing time of the follow, in seconds.
    float smoothTime = 0.25f;
    // Shake budget, used up at decreaseFactor per second.
    float shakeDuration = 0.5f;
    // Largest sideways and vertical shake offset, in world units.
    float shakeAmount = 0.25f;
    // Speed at which the shake budget is used up.
    float decreaseFactor = 1.5f;
    // Camera position minus player position, taken when the scene starts.
    glm::vec3 offset{0.0f};
    // Velocity state of the smoothing, carried from frame to frame.
    glm::vec3 velocity{0.0f};

    // One step of critically damped smoothing from current toward target, updating currentVelocity;
    // never overshoots the target. maxSpeed caps the speed (infinity for none); a zero deltaTime changes nothing.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                float smoothTime, float maxSpeed, float deltaTime);

    // Where the follow heads for: the player's x and z plus the offset, at the camera's own height.
    static glm::vec3 FollowTarget(const glm::vec3& cameraPosition, const glm::vec3& playerPosition,
                                  const glm::vec3& offset);

    // Starts CRShake on this camera.
    void Shake();
    // After 0.15 s jitters the local position in x and y until the budget is used up, then restores it.
    platform::Routine CRShake();

    // Switches on depth-texture rendering and takes the offset to the player.
    void OnStarted() override;
    // One follow step while the player is living.
    void OnUpdate() override;
};

}  // namespace Drovane
