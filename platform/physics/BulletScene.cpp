// Bullet's dynamics world: fixed boxes and bodies, one fixed step at a time, and our own broadphase walks.
#include "platform/physics/BulletScene.h"

#include "platform/physics/BulletMemory.h"
#include "platform/physics/DbvtBalancer.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {

struct BulletObject {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
    btRigidBody* body = nullptr;
    glm::vec3 halfExtents{0.0f};
    float mass = 1.0f;
    bool kinematic = false;
    bool frozen = false;  // out of the world, see BulletScene::SetFrozen
    bool flying = false;  // out of the world and out of every fixed box's reach, flown on by Step
    size_t index = 0;     // slot in BulletScene::objects_

    // Records come and go with the bricks of every wall placed; they take the recycled blocks Bullet's
    // own objects use, so placing a wall in play does not reach the heap.
    static void* operator new(size_t size) {
        if (void* p = btAlignedAlloc(size, 16)) return p;
        throw std::bad_alloc();
    }
    static void operator delete(void* p) { btAlignedFree(p); }
};

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform ToBt(const OrientedBox& b) {
    return btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), ToBt(b.center));
}

// Bullet's boxes keep their margin inside the extents, so a flat or zero box needs a floor to stay valid.
glm::vec3 ShapeExtents(const glm::vec3& h) { return glm::max(glm::abs(h), glm::vec3(1e-3f)); }

// Broadphase boxes come from the same floats as ours; a hair of slack keeps touching boxes in the candidates.
constexpr float kBoundsPad = 1e-3f;

// As Bullet pads the boxes of its own objects, so contacts start just before touching.
void StaticBounds(const btCollisionObject& obj, btVector3& min, btVector3& max) {
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), min, max);
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= pad;
    max += pad;
}

void Inertia(btBoxShape& shape, float mass, btVector3& inertia) {
    inertia.setValue(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
}

void EnableSweptTest(btRigidBody& body, const glm::vec3& halfExtents) {
    // Fast bricks would tunnel through thin ground in one 0.02 s step without a swept test.
    const float r = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(r * 0.9f);
}

// Trigger colliders are asked live so flipping the flag needs no bookkeeping; only touching pairs ask.
class TriggerAwareDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    BulletScene::TriggerTest test = nullptr;
    void* context = nullptr;

    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        if (test && (IsTrigger(a) || IsTrigger(b))) return false;
        return btCollisionDispatcher::needsResponse(a, b);
    }

private:
    bool IsTrigger(const btCollisionObject* o) const {
        const int user = o->getUserIndex();
        return user >= 0 && test(context, user);
    }
};

// Wakes the sleeping dynamic bodies among the broadphase boxes a query meets.
struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body && !body->isStaticOrKinematicObject() && !body->isActive()) body->activate();
        return true;
    }
};

int UserOf(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
}

}  // namespace

struct BulletScene::World {
    btDefaultCollisionConfiguration configuration;
    TriggerAwareDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<const btDbvtNode*> aabbStack;
    struct RayEntry {
        const btDbvtNode* node;
        float enter;
    };
    std::vector<RayEntry> rayStack;
    DbvtBalancer balancer;
};

// Bullet's allocator is chosen before the first world allocates anything.
BulletScene::BulletScene(const glm::vec3& gravity) : world_((UseRecycledBulletMemory(), std::make_unique<World>())) {
    // Fixed boxes sleep and are refreshed only when we move them: no per-step work for idle colliders.
    world_->world.setForceUpdateAllAabbs(false);
    world_->world.setGravity(ToBt(gravity));
}

BulletScene::~BulletScene() {
    for (auto& o : objects_) TakeOut(*o);
    objects_.clear();
    world_.reset();
}

void BulletScene::SetGravity(const glm::vec3& gravity) {
    // Bullet hands the new pull to awake bodies only, so wake every one first.
    for (auto& o : objects_)
        if (o->body) Wake(*o->body);
    world_->world.setGravity(ToBt(gravity));
}

void BulletScene::Wake(btRigidBody& body) {
    if (!body.getBroadphaseHandle()) return;  // frozen: out of the world until it is let go
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    if (body.isKinematicObject()) movedKinematic_.push_back(&body);
}

void BulletScene::WakeAround(const btCollisionObject& object) {
    if (dynamicBodies_ == 0 || !object.getBroadphaseHandle()) return;
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    WakeBodies wake;
    world_->broadphase.aabbTest(proxy.m_aabbMin, proxy.m_aabbMax, wake);
}

BulletObject* BulletScene::AddStatic(int user, const OrientedBox& box) {
    auto o = std::make_unique<BulletObject>();
    o->halfExtents = ShapeExtents(box.halfExtents);
    o->shape = std::make_unique<btBoxShape>(ToBt(o->halfExtents));
    o->object = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *o->object;
    obj.setCollisionShape(o->shape.get());
    obj.setWorldTransform(ToBt(box));
    obj.setUserIndex(user);
    obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    obj.forceActivationState(ISLAND_SLEEPING);
    btVector3 min, max;
    StaticBounds(obj, min, max);
    ExtendReach(min.y(), max.y());
    // Only a broadphase proxy, not a member of the world's object list: Bullet walks that list several
    // times every step, so thousands of idle boxes would cost time each step. Pairs with bodies, contacts
    // and swept tests all go through the proxy and work the same.
    obj.setBroadphaseHandle(world_->broadphase.createProxy(
        min, max, BOX_SHAPE_PROXYTYPE, &obj, btBroadphaseProxy::StaticFilter,
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &world_->dispatcher));
    WakeAround(obj);
    o->index = objects_.size();
    objects_.push_back(std::move(o));
    return objects_.back().get();
}

void BulletScene::UpdateStatic(BulletObject* o, const OrientedBox& box) {
    const glm::vec3 half = ShapeExtents(box.halfExtents);
    btCollisionObject& obj = *o->object;
    WakeAround(obj);  // bodies resting on the box where it was
    if (half != o->halfExtents) {
        // Cached contact algorithms hold the old shape: drop them before the shape goes.
        world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(obj.getBroadphaseHandle(),
                                                                          &world_->dispatcher);
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        obj.setCollisionShape(shape.get());
        o->shape = std::move(shape);
        o->halfExtents = half;
    }
    obj.setWorldTransform(ToBt(box));
    btVector3 min, max;
    StaticBounds(obj, min, max);
    ExtendReach(min.y(), max.y());
    world_->broadphase.setAabb(obj.getBroadphaseHandle(), min, max, &world_->dispatcher);
    WakeAround(obj);  // and bodies the box now meets
}

void BulletScene::Park(BulletObject* o) {
    btCollisionObject& obj = *o->object;
    btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    WakeAround(obj);  // what rested on it falls
    world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &world_->dispatcher);
    obj.setUserIndex(-1);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    // Far below everything, so the tree's queries near the course never even visit it.
    const btVector3 away(0.0f, -1.0e6f, 0.0f), pad(0.5f, 0.5f, 0.5f);
    world_->broadphase.setAabb(proxy, away - pad, away + pad, &world_->dispatcher);
}

void BulletScene::Unpark(BulletObject* o, int user, const OrientedBox& box) {
    btCollisionObject& obj = *o->object;
    btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = btBroadphaseProxy::StaticFilter;
    proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    obj.setUserIndex(user);
    UpdateStatic(o, box);
}

BulletObject* BulletScene::AddBody(int user, const OrientedBox& box, float mass, bool kinematic) {
    auto o = std::make_unique<BulletObject>();
    o->halfExtents = ShapeExtents(box.halfExtents);
    o->shape = std::make_unique<btBoxShape>(ToBt(o->halfExtents));
    o->mass = mass;
    o->kinematic = kinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) Inertia(*o->shape, mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, o->shape.get(), inertia);
    info.m_startWorldTransform = ToBt(box);
    auto body = std::make_unique<btRigidBody>(info);
    o->body = body.get();
    if (kinematic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    else
        EnableSweptTest(*body, o->halfExtents);
    body->setUserIndex(user);
    o->object = std::move(body);
    world_->world.addRigidBody(o->body);
    Wake(*o->body);
    if (!kinematic) ++dynamicBodies_;
    o->index = objects_.size();
    objects_.push_back(std::move(o));
    return objects_.back().get();
}

void BulletScene::PlaceBody(BulletObject* o, const OrientedBox& box) {
    if (o->flying) Land(o);  // placed anywhere, it may be within reach again
    btRigidBody& body = *o->body;
    const glm::vec3 half = ShapeExtents(box.halfExtents);
    if (half != o->halfExtents) {
        if (!o->frozen)
            world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                              &world_->dispatcher);
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        body.setCollisionShape(shape.get());
        o->shape = std::move(shape);
        o->halfExtents = half;
        if (!o->kinematic) {
            btVector3 inertia;
            Inertia(*o->shape, o->mass, inertia);
            body.setMassProps(o->mass, inertia);
            EnableSweptTest(body, half);
        }
    }
    const btTransform t = ToBt(box);
    body.setCenterOfMassTransform(t);  // keeps the velocity, refreshes the world inertia
    // Equal poses before and after: Bullet derives no velocity from a kinematic teleport.
    body.setInterpolationWorldTransform(t);
    if (o->frozen) return;  // stays put where it was placed; its broadphase box comes back with it
    world_->world.updateSingleAabb(&body);
    // Put back over the world, it may meet fixed boxes again.
    if (!o->kinematic) EnableSweptTest(body, o->halfExtents);
    // Awake, a moved body (kinematic ones too) wakes the sleeping bodies it touches at the next step.
    Wake(body);
}

void BulletScene::SetBodyMode(BulletObject* o, float mass, bool kinematic) {
    if (o->flying) Land(o);
    btRigidBody& body = *o->body;
    const bool modeChanges = kinematic != o->kinematic;
    if (modeChanges) dynamicBodies_ += kinematic ? -1 : 1;
    o->mass = mass;
    o->kinematic = kinematic;
    const bool inWorld = modeChanges && !o->frozen;
    if (inWorld) world_->world.removeRigidBody(&body);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCcdMotionThreshold(0.0f);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia;
        Inertia(*o->shape, mass, inertia);
        body.setMassProps(mass, inertia);
        EnableSweptTest(body, o->halfExtents);
    }
    body.updateInertiaTensor();
    body.setInterpolationWorldTransform(body.getWorldTransform());
    if (inWorld) {
        world_->world.addRigidBody(&body);
    } else if (!kinematic && !o->frozen) {
        body.setGravity(world_->world.getGravity());
    }
    Wake(body);
}

void BulletScene::SetUser(BulletObject* o, int user) { o->object->setUserIndex(user); }

void BulletScene::TakeOut(BulletObject& o) {
    WakeAround(*o.object);  // what rested on it falls
    if (o.body) {
        if (!o.kinematic) --dynamicBodies_;
        std::erase(movedKinematic_, o.body);
        if (o.flying) std::erase(flying_, &o);
        if (!o.frozen && !o.flying) world_->world.removeRigidBody(o.body);
        return;
    }
    btBroadphaseProxy* proxy = o.object->getBroadphaseHandle();
    world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &world_->dispatcher);
    world_->broadphase.destroyProxy(proxy, &world_->dispatcher);
    o.object->setBroadphaseHandle(nullptr);
}

void BulletScene::Remove(BulletObject* o) {
    TakeOut(*o);
    const size_t i = o->index;
    if (i + 1 != objects_.size()) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->index = i;
    }
    objects_.pop_back();
}

void BulletScene::BodyPose(const BulletObject* o, glm::vec3& position, glm::quat& rotation) const {
    const btTransform& t = o->body->getWorldTransform();
    position = ToGlm(t.getOrigin());
    const btQuaternion q = t.getRotation();
    rotation = glm::quat(q.w(), q.x(), q.y(), q.z());
}

glm::vec3 BulletScene::LinearVelocity(const BulletObject* o) const { return ToGlm(o->body->getLinearVelocity()); }
glm::vec3 BulletScene::AngularVelocity(const BulletObject* o) const { return ToGlm(o->body->getAngularVelocity()); }
bool BulletScene::Awake(const BulletObject* o) const { return o->body->isActive(); }

// Every change of motion from outside wakes the body: a sleeping one would drop it at the next step.
// A frozen body takes none (nullptr): it is to stay exactly where it was left.
btRigidBody* BulletScene::Woken(BulletObject* o) {
    if (o->frozen) return nullptr;
    if (o->flying) Land(o);  // a push from outside may send it anywhere: back under the world's eye
    Wake(*o->body);
    return o->body;
}
void BulletScene::SetLinearVelocity(BulletObject* o, const glm::vec3& v) {
    if (btRigidBody* b = Woken(o)) b->setLinearVelocity(ToBt(v));
}
void BulletScene::SetAngularVelocity(BulletObject* o, const glm::vec3& w) {
    if (btRigidBody* b = Woken(o)) b->setAngularVelocity(ToBt(w));
}
void BulletScene::ApplyImpulse(BulletObject* o, const glm::vec3& j) {
    if (btRigidBody* b = Woken(o)) b->applyCentralImpulse(ToBt(j));
}
void BulletScene::ApplyImpulseAt(BulletObject* o, const glm::vec3& j, const glm::vec3& r) {
    if (btRigidBody* b = Woken(o)) b->applyImpulse(ToBt(j), ToBt(r));
}
void BulletScene::ApplyAngularImpulse(BulletObject* o, const glm::vec3& j) {
    if (btRigidBody* b = Woken(o)) b->applyTorqueImpulse(ToBt(j));
}
void BulletScene::ApplyForce(BulletObject* o, const glm::vec3& f) {
    if (btRigidBody* b = Woken(o)) b->applyCentralForce(ToBt(f));
}

void BulletScene::SetFrozen(BulletObject* o, bool frozen) {
    if (o->frozen == frozen) return;
    if (o->flying) Land(o);
    btRigidBody& body = *o->body;
    if (frozen) {
        WakeAround(body);  // what rested on it falls
        std::erase(movedKinematic_, &body);
        world_->world.removeRigidBody(&body);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
        body.forceActivationState(ISLAND_SLEEPING);
        o->frozen = true;
        return;
    }
    o->frozen = false;
    world_->world.addRigidBody(&body);  // with the world's gravity and a fresh broadphase box
    if (!o->kinematic) EnableSweptTest(body, o->halfExtents);
    Wake(body);
}
void BulletScene::RefreshBounds(BulletObject* o) {
    if (!o->flying) world_->world.updateSingleAabb(o->object.get());
}

void BulletScene::ExpectObjects(size_t objects, size_t bodies) {
    if (objects_.capacity() < objects) objects_.reserve(std::max(objects, objects_.capacity() * 2));
    if (flying_.capacity() < bodies) flying_.reserve(std::max(bodies, flying_.capacity() * 2));
    if (movedKinematic_.capacity() < bodies) movedKinematic_.reserve(std::max(bodies, movedKinematic_.capacity() * 2));
    world_->balancer.Expect(objects);
    // The tree walks' stacks hold fewer entries than the trees have leaves.
    if (world_->aabbStack.capacity() < objects + 1) world_->aabbStack.reserve(std::max(objects + 1, world_->aabbStack.capacity() * 2));
    if (world_->rayStack.capacity() < objects + 1) world_->rayStack.reserve(std::max(objects + 1, world_->rayStack.capacity() * 2));
}

void BulletScene::TakeOff(BulletObject* o) {
    world_->world.removeRigidBody(o->body);
    o->flying = true;
    flying_.push_back(o);
}

void BulletScene::Land(BulletObject* o) {
    std::erase(flying_, o);
    o->flying = false;
    btRigidBody& body = *o->body;
    world_->world.addRigidBody(&body);  // with a fresh broadphase box and the world's gravity
    EnableSweptTest(body, o->halfExtents);
    Wake(body);
}

void BulletScene::FlyOn(float dt) {
    // As Bullet's solver steps a body that meets nothing: velocities first (gravity, held forces and the
    // tumbling of an uneven box), then the pose.
    const btVector3 gravity = world_->world.getGravity();
    for (BulletObject* o : flying_) {
        btRigidBody& body = *o->body;
        btVector3 spin = body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt;
        if (body.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            spin += body.computeGyroscopicImpulseImplicit_Body(dt);
        body.setLinearVelocity(body.getLinearVelocity() + (gravity + body.getTotalForce() * body.getInvMass()) * dt);
        body.setAngularVelocity(body.getAngularVelocity() + spin);
        body.clearForces();
        btTransform next;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), dt, next);
        body.setCenterOfMassTransform(next);
    }
}

void BulletScene::ExtendReach(float bottom, float top) {
    if (bottom >= floor_ && top <= ceiling_) return;
    floor_ = std::min(floor_, bottom);
    ceiling_ = std::max(ceiling_, top);
    // A new lowest or highest box may lie in the way of bodies that had stopped their swept tests or fly
    // on their own.
    while (!flying_.empty()) Land(flying_.back());
    for (auto& o : objects_)
        if (o->body && !o->kinematic) EnableSweptTest(*o->body, o->halfExtents);
}

bool BulletScene::BelowEveryBox(const BulletObject* o) const {
    if (o->kinematic || o->frozen) return false;
    btVector3 min, max;
    o->body->getAabb(min, max);
    return BelowEveryBox(*o, max.y());
}

bool BulletScene::BelowEveryBox(const BulletObject& o, float top) const {
    return !o.kinematic && !o.frozen && top < floor_ - kSweepClearance && o.body->getLinearVelocity().y() <= 0.0f;
}

bool BulletScene::AboveEveryBox(const BulletObject& o, float bottom) const {
    // Two steps of its fall to spare: the test is asked again after each step.
    const float drop = std::max(0.0f, -o.body->getLinearVelocity().y()) * 2.0f * lastStep_;
    return bottom - drop > ceiling_ + kSweepClearance;
}

void BulletScene::FlyWhereNoBoxReaches(BulletObject* o) {
    // Below every fixed box and falling, or too high above them all to reach one within the next steps,
    // a body has nothing to meet but other flying bodies: it leaves the world (no broadphase box, pairs,
    // contacts or swept tests, the dearest parts of a fast body's step) and flies on by itself.
    btVector3 min, max;
    o->body->getAabb(min, max);  // once for both tests
    const bool outOfReach = BelowEveryBox(*o, max.y()) || AboveEveryBox(*o, min.y());
    if (outOfReach && !o->flying)
        TakeOff(o);
    else if (!outOfReach && o->flying)
        Land(o);
}

void BulletScene::Step(float dt) {
    // No substeps and no interpolation: the engine already hands us whole fixed steps.
    world_->world.stepSimulation(dt, 0);
    FlyOn(dt);
    lastStep_ = dt;
    // A kinematic body moves only when it is placed, so it is awake for the step after a move (to push
    // and wake what it meets) and asleep otherwise, where steps skip it.
    for (btRigidBody* body : movedKinematic_)
        if (body->isKinematicObject()) body->forceActivationState(ISLAND_SLEEPING);
    movedKinematic_.clear();
}

void BulletScene::SetTriggerTest(TriggerTest test, void* context) {
    world_->dispatcher.test = test;
    world_->dispatcher.context = context;
}

void BulletScene::VisitAabb(const glm::vec3& min, const glm::vec3& max, AabbVisitor visit, void* context) {
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(min - kBoundsPad), ToBt(max + kBoundsPad));
    auto& stack = world_->aabbStack;
    for (const btDbvt& tree : world_->broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* n = stack.back();
            stack.pop_back();
            if (!Intersect(n->volume, volume)) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else {
                visit(context, UserOf(n));
            }
        }
    }
}

bool BulletScene::BoundsMeet(const BulletObject& object, const glm::vec3& min, const glm::vec3& max) const {
    const btBroadphaseProxy* proxy = object.object->getBroadphaseHandle();
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(min - kBoundsPad), ToBt(max + kBoundsPad));
    return proxy && Intersect(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), volume);
}

bool BulletScene::InBroadphase(const BulletObject* body) const { return !body->frozen && !body->flying; }

namespace {

// Entry distance of a ray into a node's box within [0, reach]; false when it misses.
bool EnterNode(const btDbvtVolume& v, const glm::vec3& o, const glm::vec3& d, const glm::vec3& inv, float reach,
               float& enter) {
    float lo = 0.0f, hi = reach;
    const btVector3& mn = v.Mins();
    const btVector3& mx = v.Maxs();
    for (int i = 0; i < 3; ++i) {
        const float a = mn[i] - kBoundsPad, b = mx[i] + kBoundsPad;
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < a || o[i] > b) return false;
            continue;
        }
        float t0 = (a - o[i]) * inv[i], t1 = (b - o[i]) * inv[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    enter = lo;
    return true;
}

}  // namespace

void BulletScene::VisitRay(const glm::vec3& origin, const glm::vec3& dir, float reach, RayVisitor visit,
                           void* context) {
    glm::vec3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = std::fabs(dir[i]) < 1e-12f ? 0.0f : 1.0f / dir[i];
    auto& stack = world_->rayStack;
    for (const btDbvt& tree : world_->broadphase.m_sets) {
        float enter;
        if (!tree.m_root || !EnterNode(tree.m_root->volume, origin, dir, inv, reach, enter)) continue;
        stack.clear();
        stack.push_back({tree.m_root, enter});
        while (!stack.empty()) {
            const World::RayEntry e = stack.back();
            stack.pop_back();
            if (e.enter > reach) continue;  // a nearer hit came in since this was queued
            if (!e.node->isinternal()) {
                reach = visit(context, UserOf(e.node));
                continue;
            }
            float t0, t1;
            const bool h0 = EnterNode(e.node->childs[0]->volume, origin, dir, inv, reach, t0);
            const bool h1 = EnterNode(e.node->childs[1]->volume, origin, dir, inv, reach, t1);
            // Push the farther child first so the nearer one is opened first and shrinks the reach sooner.
            if (h0 && h1) {
                const bool firstNear = t0 <= t1;
                stack.push_back(firstNear ? World::RayEntry{e.node->childs[1], t1}
                                          : World::RayEntry{e.node->childs[0], t0});
                stack.push_back(firstNear ? World::RayEntry{e.node->childs[0], t0}
                                          : World::RayEntry{e.node->childs[1], t1});
            } else if (h0) {
                stack.push_back({e.node->childs[0], t0});
            } else if (h1) {
                stack.push_back({e.node->childs[1], t1});
            }
        }
    }
}

void BulletScene::KeepBalanced() {
    if (!balancing_) return;
    for (btDbvt& tree : world_->broadphase.m_sets) world_->balancer.Keep(tree);
}

int BulletScene::TreeDepth() const {
    int depth = 0;
    for (const btDbvt& tree : world_->broadphase.m_sets)
        if (tree.m_root) depth = std::max(depth, btDbvt::maxdepth(tree.m_root));
    return depth;
}

}  // namespace platform
