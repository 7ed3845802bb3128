// The one place that talks to Bullet: fixed boxes, rigid bodies, stepping and broadphase walks.
// Bullet types stay inside BulletScene.cpp; callers see opaque objects and glm values only.
#pragma once

#include <memory>
#include <vector>

class btCollisionObject;
class btRigidBody;

#include "platform/physics/OrientedBox.h"

namespace platform {

// A Bullet collision object (a fixed box or a rigid body) with its shape; defined in BulletScene.cpp.
struct BulletObject;

// Bullet's dynamics world behind glm values; everything here is single-threaded and deterministic.
class BulletScene {
public:
    explicit BulletScene(const glm::vec3& gravity);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    // Gravity for every dynamic body, now and later.
    void SetGravity(const glm::vec3& gravity);

    // A fixed box that bodies bump into; `user` is what the broadphase walks hand back (-1 = none).
    BulletObject* AddStatic(int user, const OrientedBox& box);
    // Moves or resizes a fixed box.
    void UpdateStatic(BulletObject* object, const OrientedBox& box);
    // A rigid body whose centre of mass and shape are `box`; a kinematic one has infinite mass.
    BulletObject* AddBody(int user, const OrientedBox& box, float mass, bool kinematic);
    // Teleports a body, keeping its velocity; a new size rebuilds the shape and the inertia.
    void PlaceBody(BulletObject* body, const OrientedBox& box);
    // Switches a body between kinematic and dynamic or changes its mass; becoming kinematic stops it.
    void SetBodyMode(BulletObject* body, float mass, bool kinematic);
    // Changes what the broadphase walks hand back for this object.
    void SetUser(BulletObject* object, int user);
    // Takes the object out of the world and frees it.
    // Takes a fixed box out of play without freeing it: no pairs, no query hits, far away.
    void Park(BulletObject* o);
    // Brings a parked fixed box back for `user` at `box` (no allocation when the size is unchanged).
    void Unpark(BulletObject* o, int user, const OrientedBox& box);
    void Remove(BulletObject* object);

    // False while the body sleeps: it rested long enough that steps skip it until something wakes it.
    bool Awake(const BulletObject* body) const;
    // Centre-of-mass pose of a body.
    void BodyPose(const BulletObject* body, glm::vec3& position, glm::quat& rotation) const;
    // Velocities of a body (world units per second, radians per second about world axes). Setting a
    // velocity, an impulse or a force wakes the body, as do moving it, switching its mode, moving or
    // removing a fixed box or body next to it, and a change of gravity.
    glm::vec3 LinearVelocity(const BulletObject* body) const;
    glm::vec3 AngularVelocity(const BulletObject* body) const;
    void SetLinearVelocity(BulletObject* body, const glm::vec3& v);
    void SetAngularVelocity(BulletObject* body, const glm::vec3& w);
    // Δv = J/m at once.
    void ApplyImpulse(BulletObject* body, const glm::vec3& impulse);
    // Δv = J/m and Δω = I⁻¹(r × J), r measured from the centre of mass.
    void ApplyImpulseAt(BulletObject* body, const glm::vec3& impulse, const glm::vec3& offsetFromCenter);
    // Δω = I⁻¹J at once.
    void ApplyAngularImpulse(BulletObject* body, const glm::vec3& impulse);
    // A force held for the next step only.
    void ApplyForce(BulletObject* body, const glm::vec3& force);
    // Brings a body's broadphase box up to its current pose (after a step moved it).
    void RefreshBounds(BulletObject* body);
    // After a step: a dynamic body falling below every fixed box, or so high above them all that the next
    // two steps cannot bring it down to one, leaves the world and flies on by itself (gravity, held forces,
    // its spin and tumbling; no contacts, broadphase box or query hits), and comes back when it is within
    // reach, is placed, pushed, given a velocity or a force, switched, frozen, or a lower or higher box appears.
    void FlyWhereNoBoxReaches(BulletObject* body);
    // True for a dynamic body that is falling and lies wholly more than 2 units below every fixed box.
    bool BelowEveryBox(const BulletObject* body) const;
    // Takes a body out of the world where it is (no steps, pairs, contacts or broadphase hits; velocity,
    // impulses and wake-ups are ignored, teleports still place it) or puts it back, at rest.
    void SetFrozen(BulletObject* body, bool frozen);

    // Room for this many objects and bodies in the scene's own lists, so adding them later does not grow those.
    void ExpectObjects(size_t objects, size_t bodies);

    // One fixed step of `dt` seconds.
    void Step(float dt);

    // Tells the dispatcher which objects let bodies pass (asked only for touching pairs).
    using TriggerTest = bool (*)(void* context, int user);
    void SetTriggerTest(TriggerTest test, void* context);

    // Calls visit(context, user) for every object whose broadphase box meets [min, max].
    using AabbVisitor = void (*)(void* context, int user);
    void VisitAabb(const glm::vec3& min, const glm::vec3& max, AabbVisitor visit, void* context);
    // Calls visit(context, user) for objects whose broadphase box the ray meets within its reach, nearest
    // first as far as the tree allows; visit returns the reach left, so farther boxes are skipped.
    using RayVisitor = float (*)(void* context, int user);
    void VisitRay(const glm::vec3& origin, const glm::vec3& unitDirection, float reach, RayVisitor visit,
                  void* context);

    // True when the object's broadphase box meets [min, max] as VisitAabb tests it.
    bool BoundsMeet(const BulletObject& object, const glm::vec3& min, const glm::vec3& max) const;
    // False for a body out of the world (flying on its own or frozen): no query meets it.
    bool InBroadphase(const BulletObject* body) const;

    // Rebuilds a broadphase tree that long runs of neighbouring inserts have turned into a chain.
    void KeepBalanced();
    // Switches KeepBalanced (benchmarks compare both).
    void SetBalancing(bool on) { balancing_ = on; }
    bool Balancing() const { return balancing_; }
    // Deepest leaf over both broadphase trees (walks every node).
    int TreeDepth() const;
    // Number of objects in the world.
    size_t ObjectCount() const { return objects_.size(); }

private:
    struct World;
    void TakeOut(BulletObject& object);
    void Wake(btRigidBody& body);
    // The body, woken first; nullptr for a frozen one (it takes no change of motion).
    btRigidBody* Woken(BulletObject* object);
    // Wakes the sleeping dynamic bodies whose broadphase boxes meet the object's.
    void WakeAround(const btCollisionObject& object);
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<BulletObject>> objects_;
    // Widens the heights the fixed boxes have reached so far (lowest bottom, highest top) to take in a box.
    void ExtendReach(float bottom, float top);
    // The two out-of-reach tests on a body whose box tops out at `top` / starts at `bottom`: below every
    // fixed box and falling, or so far above them all that its next two steps of fall cannot reach one.
    bool BelowEveryBox(const BulletObject& body, float top) const;
    bool AboveEveryBox(const BulletObject& body, float bottom) const;
    // Out of the world to fly on its own, and back.
    void TakeOff(BulletObject* body);
    void Land(BulletObject* body);
    // One step of every body flying on its own.
    void FlyOn(float dt);
    std::vector<BulletObject*> flying_;
    static constexpr float kSweepClearance = 2.0f;
    float floor_ = 3.0e38f;
    float ceiling_ = -3.0e38f;
    float lastStep_ = 0.02f;
    std::vector<btRigidBody*> movedKinematic_;  // woken since the last step
    int dynamicBodies_ = 0;
    bool balancing_ = true;
};

}  // namespace platform
