// Box colliders: registration with the physics world while live, and their box in world space.
#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {

// OnCreated fetches the world and a sequence number, OnEnabled obtains a slot there, and
// OnDisabled gives it back. While a slot is held, the setters and transform changes mark it dirty
// in the world; without one, nothing is reported. WorldBox is computed afresh on each call, so it
// needs no registration.
BoxCollider::BoxCollider(const BoxCollider& other)
    : Behaviour<BoxCollider>(other),
      TransformListener(),
      layer(other.layer),
      isTrigger(other.isTrigger),
      center_(other.center_),
      size_(other.size_) {}

BoxCollider::~BoxCollider() = default;

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    GeometryChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    GeometryChanged();
}

void BoxCollider::SetFromBounds(glm::vec3 min, glm::vec3 max) {
    center_ = (min + max) * 0.5f;
    // The absolute value keeps the size non-negative if the corners are swapped: 3 and 1 give
    // centre 2, size 2.
    size_ = glm::abs(max - min);
    GeometryChanged();
}

void BoxCollider::GeometryChanged() {
    if (world_ && slot_ >= 0) world_->MarkColliderDirty(slot_);
}

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = transform();
    // Scaled, then halved into half extents: size 2 at scale 3 gives 3.
    return OrientedBox::Make(t.TransformPoint(center_), t.Rotation(), size_ * t.LossyScale() * 0.5f);
}

Rigidbody* BoxCollider::AttachedRigidbody() const {
    Rigidbody* rb = Owner().GetComponent<Rigidbody>();
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

void BoxCollider::OnCreated() {
    // Creation order is fixed here, so clones and scene builds get deterministic query order.
    world_ = &Engine::Current().GetSubsystem<PhysicsWorld>();
    sequence_ = world_->NextSequence();
    world_->ExpectCollider(layer);
}

void BoxCollider::OnEnabled() {
    if (!world_) return;
    slot_ = world_->AddCollider(*this);
    transform().AddListener(this);
}

void BoxCollider::OnDisabled() {
    transform().RemoveListener(this);
    if (world_ && slot_ >= 0) world_->RemoveCollider(slot_);
    // With -1, later setter calls skip the world until the next enable.
    slot_ = -1;
}

void BoxCollider::OnTransformChanged() {
    // Poses the world is itself writing back must not mark the collider dirty again.
    if (world_ && slot_ >= 0 && !world_->IsWritingBack(&transform())) world_->MarkColliderDirty(slot_);
}

}  // namespace platform
