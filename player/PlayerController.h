// The bouncing character: arcs counted in frames, sideways steering, the landing check and its deaths.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/Character.h"
#include "core/GameEnums.h"
#include "core/PlayerParams.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"

namespace platform {
class MeshRenderer;
class ParticleEffect;
class BoxCollider;
class Rigidbody;
class Mesh;
}  // namespace platform

namespace Drovane {

class CameraController;
class GroundController;

// The one character of the play scene (scene singleton). Its state, points and arc record live in
// Character, through which the course, the camera and the in-game manager read it.
class PlayerController : public platform::Behaviour<PlayerController, Character>,
                         public platform::SceneSingleton<PlayerController> {
public:
    // Raised with the new state on every change of PlayerState (no subscriber in the game itself);
    // one per engine.
    static platform::Event<PlayerState>& PlayerStateChanged(platform::Engine& engine);

    // --- Authored fields ---
    int bouncingHeight = 15;
    float swipeSpeed = 30.0f;
    int magnetModeActiveTime = 15;
    glm::vec4 burnedColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 freezedColor{0.0f, 0.0f, 1.0f, 1.0f};
    platform::Ref<platform::MeshRenderer> meshRenderer;  // the visual child; its mesh is the mesh slot
    platform::Ref<platform::BoxCollider> meshCollider;   // sized from the selected character's mesh
    platform::Ref<platform::Rigidbody> playerRigidbody;
    platform::Ref<CameraController> cameraController;
    platform::Ref<platform::ParticleEffect> burnedEffect;
    platform::Ref<platform::ParticleEffect> freezedEffect;
    uint32_t groundLayerMask = 0;
    uint32_t obstacleLayerMask = 0;

    // Seconds the tank's magnet mode lasts.
    int MagnetModeActiveTime() const { return magnetModeActiveTime; }
    // Position of the last tile landed on.
    const glm::vec3& SavedLastPos() const { return savedLastPos_; }
    // True while dragging has no effect.
    bool IsStopControl() const { return isStopControl_; }
    // True once the character landed on a tile of the last platform (the jump into the tank began).
    bool LandedOnLastPlatform() const { return landedOnLastPlatform_; }

    // (1 − t)²·from + 2(1 − t)t·middle + t²·to.
    static glm::vec3 CalculateQuadraticBezierPoint(float t, const glm::vec3& from, const glm::vec3& middle,
                                                   const glm::vec3& to);

    // Marks the character dead, plays the death sound.
    void PlayerDied();
    // Throws the character off the crashed tank.
    void PlayerCrashed();
    // The tank reached the finish: the character takes the completed state.
    void PlayerCompletedLevel();

    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;
    void OnUpdate() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void SetPlayerState(PlayerState state);
    void OnIngameStateChanged(IngameState state);
    void PlayerLiving();
    platform::Routine CRMoveForward();
    platform::Routine CRDieByObstacle(ObstacleType type);
    platform::Routine CRFall();
    platform::Routine CRHandleActionsAfterRevived();
    platform::Routine CRJumpToTank();
    float PointerWorldX() const;

    glm::vec3 savedLastPos_{0.0f};
    glm::vec4 originalColor_{1.0f};
    float firstInputX_ = 0.0f;
    bool isStopControl_ = false;
    bool landedOnLastPlatform_ = false;
    platform::EventToken ingameSubscription_;
    std::vector<platform::BoxCollider*> hits_;  // reused query results
};

}  // namespace Drovane
