// Rigid bodies: registration with the physics world while live, velocities, impulses and forces.
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Floor for SetMass, so that a zero or negative argument still leaves a positive mass to divide
// impulses and forces by.
constexpr float kMinMass = 1e-6f;
}

// world_ and slot_ keep their defaults (null and -1) and the listener base starts fresh, so a copy
// is outside the world until its own OnCreated and OnEnabled have run.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other),
      TransformListener(),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      frozen_(other.frozen_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    mass = std::max(mass, kMinMass);
    // Comparing after the clamp means a second SetMass(0) stops here, since mass_ already holds
    // 1e-6.
    if (mass == mass_) return;
    mass_ = mass;
    if (InWorld()) world_->ApplyBodyMode(slot_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (InWorld()) world_->ApplyBodyMode(slot_);
}

glm::vec3 Rigidbody::Velocity() const {
    if (!InWorld() || kinematic_) return glm::vec3(0.0f);
    return world_->Scene().LinearVelocity(world_->FreshBody(slot_));
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Nothing is stored on this side: a velocity set while the body is out of the world or
    // kinematic is dropped, not kept for later.
    if (InWorld() && !kinematic_) world_->Scene().SetLinearVelocity(world_->FreshBody(slot_), v);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (!InWorld() || kinematic_) return glm::vec3(0.0f);
    return world_->Scene().AngularVelocity(world_->FreshBody(slot_));
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (InWorld() && !kinematic_) world_->Scene().SetAngularVelocity(world_->FreshBody(slot_), w);
}

void Rigidbody::SetFrozen(bool frozen) {
    if (frozen == frozen_) return;
    frozen_ = frozen;
    if (InWorld()) world_->Scene().SetFrozen(world_->FreshBody(slot_), frozen);
}

bool Rigidbody::IsBelowEveryBox() const {
    if (!InWorld()) return false;
    world_->Flush();  // boxes switched on or moved since the last step count already
    return world_->Scene().BelowEveryBox(world_->FreshBody(slot_));
}

bool Rigidbody::IsSleeping() const { return InWorld() && !world_->Scene().Awake(world_->FreshBody(slot_)); }

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (InWorld()) {
        glm::vec3 p;
        glm::quat q;
        world_->Scene().BodyPose(world_->FreshBody(slot_), p, q);
        return p;
    }
    // Outside the world there is no Bullet pose to read, so a live collider's box centre stands
    // in, and failing that the transform's position.
    const BoxCollider* c = Owner().GetComponent<BoxCollider>();
    return c && c->IsActiveAndEnabled() ? c->WorldBox().center : transform().Position();
}

void Rigidbody::AddForce(const glm::vec3& force) {
    if (InWorld() && !kinematic_) world_->Scene().ApplyForce(world_->FreshBody(slot_), force);
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (InWorld() && !kinematic_) world_->Scene().ApplyImpulse(world_->FreshBody(slot_), impulse);
}

void Rigidbody::AddImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint) {
    if (!InWorld() || kinematic_) return;
    BulletObject* body = world_->FreshBody(slot_);
    // ApplyImpulseAt takes an offset from the centre of mass, not a world point: centre (0, 1, 0)
    // and point (0, 3, 0) give (0, 2, 0).
    world_->Scene().ApplyImpulseAt(body, impulse, worldPoint - WorldCenterOfMass());
}

void Rigidbody::AddAngularImpulse(const glm::vec3& impulse) {
    if (InWorld() && !kinematic_) world_->Scene().ApplyAngularImpulse(world_->FreshBody(slot_), impulse);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier) {
    if (!InWorld() || kinematic_) return;
    const glm::vec3 p = WorldCenterOfMass();
    const float distance = glm::length(p - center);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // Linear falloff: force 100, radius 10 and distance 4 give 0.6, so a force of 60; at
        // exactly the radius it reaches 0.
        falloff = 1.0f - distance / radius;
    }
    // The modifier lowers the centre for the direction only; falloff above used the real one. With
    // p (3, 0, 0), centre at the origin and modifier 4, dir is (3, 4, 0), normalised to (0.6, 0.8,
    // 0).
    glm::vec3 dir = p - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    // A body sitting right on the (shifted) centre is pushed straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    world_->Scene().ApplyForce(world_->FreshBody(slot_), dir * (force * falloff));
}

void Rigidbody::OnCreated() {
    world_ = &Engine::Current().GetSubsystem<PhysicsWorld>();
    world_->ExpectBody();
}

void Rigidbody::OnEnabled() {
    if (!world_) return;
    slot_ = world_->AddBody(*this);
    // SetFrozen only records the flag while the body is out of the world, so it is applied here,
    // once slot_ is valid for FreshBody.
    if (frozen_) world_->Scene().SetFrozen(world_->FreshBody(slot_), true);
    transform().AddListener(this);
}

void Rigidbody::OnDisabled() {
    transform().RemoveListener(this);
    if (InWorld()) world_->RemoveBody(slot_);
    // Makes InWorld() false, so later calls cannot reach a slot this body has given up.
    slot_ = -1;
}

void Rigidbody::OnTransformChanged() {
    // Without the write-back check, each step's own result would come back as a teleport of the
    // body.
    if (InWorld() && !world_->IsWritingBack(&transform())) world_->MarkBodyDirty(slot_);
}

}  // namespace platform
