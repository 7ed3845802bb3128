// A rigid body on a scene object: kinematic (follows its transform) or dynamic (moved by the physics step).
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class PhysicsWorld;
class BoxCollider;

// Its shape is the BoxCollider on the same object (or a small default box). Kinematic bodies follow their
// transforms, parents included. Dynamic bodies are written back to the transform after each fixed step;
// writing the transform of a dynamic body teleports it and keeps its velocity. A body that has barely
// moved for two seconds falls asleep (steps skip it, its velocity reads zero) until it is moved, pushed,
// given a velocity, impulse or force, hit by an awake body, or loses what it rests on.
class Rigidbody : public Behaviour<Rigidbody>, private TransformListener {
public:
    Rigidbody() = default;
    // Copies the authored state only (mass, kinematic and frozen switches).
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Mass in kilograms, 1 by default; values below 1e-6 are raised to it.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Kinematic bodies follow their transform and ignore forces; switching on zeroes both velocities
    // and stops the write-back at once; switching off makes the body take impulses at once.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    // Linear velocity in world units per second (zero when kinematic or not in the world).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Angular velocity in radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // True while the body sleeps (see above) or is frozen; false when not in the world.
    bool IsSleeping() const;
    // A frozen body stays exactly where it is: steps skip it, nothing meets it or finds it, velocities read
    // zero, and velocities, impulses, forces and wake-ups are ignored; moving its transform still places
    // it. Kept while the body is switched off and on. Letting it go puts it back at rest, where it is.
    bool IsFrozen() const { return frozen_; }
    void SetFrozen(bool frozen);
    // True while the body is dynamic, falling, and wholly more than 2 units below every fixed box so far
    // (nothing is left for it to land on; only other falling bodies could meet it).
    bool IsBelowEveryBox() const;
    // Centre of mass in world space (the centre of its collider's box).
    glm::vec3 WorldCenterOfMass() const;

    // A force held for the next fixed step: Δv = F·Δt/m.
    void AddForce(const glm::vec3& force);
    // Δv = J/m at once.
    void AddImpulse(const glm::vec3& impulse);
    // Δv = J/m and Δω = I⁻¹(r × J) at once, r from the centre of mass to the world point.
    void AddImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint);
    // Δω = I⁻¹J at once (J about world axes).
    void AddAngularImpulse(const glm::vec3& impulse);
    // An explosion as a force for one step: within `radius` of `center` the body gets
    // force·(1 − |p − c|/radius) along normalise(p − (c − (0, upwardsModifier, 0))), p its centre of mass.
    // A radius ≤ 0 reaches everywhere at full force.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    void OnTransformChanged() override;
    bool InWorld() const { return world_ && slot_ >= 0; }

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool frozen_ = false;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace platform
