// A box-shaped collider on a scene object: what queries find and what bodies bump into.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/ColliderLayer.h"
#include "platform/physics/OrientedBox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

// A box in the object's local space (centre and size), following the object's world position, rotation
// and lossy scale. Only enabled colliders on active objects take part; template colliders never do.
class BoxCollider : public Behaviour<BoxCollider>, private TransformListener {
public:
    // Physics layer, 0..31; queries filter on it as it is at the moment of the query.
    ColliderLayer layer = 0;
    // A trigger is found by queries but bodies pass through it.
    bool isTrigger = false;

    BoxCollider() = default;
    // Copies the authored state only (a clone gets its own registration and creation order).
    BoxCollider(const BoxCollider& other);
    ~BoxCollider() override;

    // Centre of the box in local space.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // Full size of the box in local space (before the object's scale).
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    // Fits the box to local bounds given as a min/max pair (such as a mesh's bounds).
    void SetFromBounds(glm::vec3 min, glm::vec3 max);

    // The box in world space under the object's current transform.
    OrientedBox WorldBox() const;
    // The body this collider shapes (the Rigidbody on the same object), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // Position in collider creation order (query results are sorted by it).
    uint64_t CreationSequence() const { return sequence_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    void OnTransformChanged() override;
    void GeometryChanged();

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    uint64_t sequence_ = 0;
};

}  // namespace platform
