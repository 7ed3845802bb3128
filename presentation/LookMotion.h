// Moves one drawn part of a look with the clock: a swing of its scale and colour, and a spin that multiplies its
// parent's.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Drovane {

// Sits on a part that carries no collider and that nothing but the drawing reads. Every frame its pose and
// colour are a pure function of game time and of where its obstacle or pickup stands, so it draws nothing
// from the game's random generator, starts no routine and leaves every rule's step where it was. Parts out of
// the main camera's reach keep their last pose, so a long course costs no more a frame than a short one.
class LookMotion : public platform::Behaviour<LookMotion> {
public:
    // World units along z ahead of the main camera within which parts move (farther ones are too small to see
    // moving); parts behind the camera never move.
    static constexpr float kReachAhead = 90.0f;

    // Seconds one swing takes.
    float period = 1.0f;
    // Share of a swing this part runs ahead of its siblings.
    float phase = 0.0f;
    // Local scale at rest, and the share of it each axis swings by (scale = rest × (1 + swing × wave)).
    glm::vec3 restScale{1.0f};
    glm::vec3 scaleSwing{0.0f};
    // With a colour swing the part's colour runs from `colorLow` (wave −1) to `colorHigh` (wave +1).
    bool swingsColor = false;
    glm::vec4 colorLow{1.0f};
    glm::vec4 colorHigh{1.0f};
    // When not 0 the part turns about its local z by (spinFollow − 1) times its parent's own turn about z,
    // so it is seen spinning spinFollow times as fast, always the way the parent turns. A whole number keeps
    // the turn smooth where the parent's angle wraps round.
    float spinFollow = 0.0f;
    // The drawing whose colour swings: a mesh (its own material copy) or a sprite.
    platform::Ref<platform::MeshRenderer> mesh;
    platform::Ref<platform::SpriteRenderer> sprite;

    // The swing at `time` seconds, from −1 to 1: a sine of `period` with a third of it at three times the pace
    // over it, so a flame licks rather than bobs.
    static float Wave(double time, float period, float phase);
    // A share of a swing (0 … 1) that differs between neighbouring places on the course.
    static float PlacePhase(const glm::vec3& position);
    // The turn about z of a rotation about z alone, in degrees (−360 … 360).
    static float TurnAboutZ(const glm::quat& rotation);
    // Whether a part standing at world z moves this frame, with the main camera at `cameraZ` (none: always).
    static bool InReach(float z, const float* cameraZ);

    // Puts the part in its rest pose, so one never moved yet shows at its authored size.
    void OnCreated() override;
    // Poses and colours the part for this frame's game time (switches itself off for good where the
    // renderer makes no picture).
    void OnUpdate() override;
};

}  // namespace Drovane
