// The physics subsystem: colliders and bodies of the live scene, box and ray queries, the fixed step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/LayerMask.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"

namespace platform {

class BoxCollider;
class Rigidbody;
class BulletScene;
class Transform;
struct BulletObject;

// Owns the physics world of one engine (made on first use by a collider or body, or by a query).
// Queries see transforms and switches as they are at the moment of the query: colliders whose
// transforms changed since the last query are brought up to date first, the others cost nothing.
class PhysicsWorld : public EngineSubsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Acceleration of dynamic bodies; (0, -9.81, 0) at start.
    const glm::vec3& Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    // Seconds of one physics step (the engine's fixed step).
    float FixedStep() const;

    // Fills `out` (cleared first) with the colliders on `mask` whose boxes meet the oriented box given by
    // centre, half extents and rotation (touching counts), in collider creation order; returns the count.
    size_t OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, LayerMask mask,
                      std::vector<BoxCollider*>& out);
    // Nearest collider on `mask` met by the ray within maxDistance (ties go to the earlier-created one).
    // A ray that starts inside a box does not hit that box. False for a zero direction.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit);

    // Colliders currently registered (enabled, on active objects).
    size_t ColliderCount() const;
    // Deepest leaf of the broadphase trees after bringing them up to date (a diagnostic; walks every node).
    int BroadphaseDepth();
    // Keeps the broadphase balanced (on by default; benchmarks switch it off to show the difference).
    void SetBroadphaseBalancing(bool on);
    // Lets queries on layers with few colliders test those one by one rather than walk the broadphase
    // (on by default; tests switch it off to compare both answers).
    void SetLayerQueries(bool on);

    // One fixed step: pending moves go in, Bullet steps, dynamic bodies are written back to their transforms.
    void OnPhysicsStep(float step) override;

private:
    friend class BoxCollider;
    friend class Rigidbody;
    struct State;

    uint64_t NextSequence();
    // A collider or body component was made (a clone filling a pool, say): the registration lists get
    // room for it now, so switching it on later in play does not grow them.
    void ExpectCollider(int layer);
    void ExpectBody();
    int AddCollider(BoxCollider& collider);
    void RemoveCollider(int slot);
    void MarkColliderDirty(int slot);
    int AddBody(Rigidbody& body);
    void RemoveBody(int slot);
    void MarkBodyDirty(int slot);
    // The body's Bullet object with any pending teleport or shape change applied.
    BulletObject* FreshBody(int slot);
    // Applies the body's mass and kinematic switch.
    void ApplyBodyMode(int slot);
    // True while this transform is being written from its body (its own listeners ignore that write).
    bool IsWritingBack(const Transform* transform) const;
    BulletScene& Scene();

    void Flush();
    void SyncCollider(int slot);
    void SyncBody(int slot);
    void AttachCollider(int body, int collider);
    OrientedBox BodyBox(int slot);
    void WriteBack();
    // Files a collider under its layer, or takes it out of its list.
    void FileByLayer(int slot);
    void UnfileByLayer(int slot);
    // True when the mask's layers hold few colliders (filing every collider again first if any layer was
    // set since they were filed); ForEachOnLayers then calls fn(slot, object) for each that the broadphase holds.
    bool FewOnLayers(LayerMask mask);
    template <class Fn>
    void ForEachOnLayers(LayerMask mask, Fn&& fn);

    Engine& engine_;
    std::unique_ptr<State> state_;
};

}  // namespace platform
