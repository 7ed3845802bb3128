// Collider and body registration, lazy syncing of moved transforms, exact queries and the write-back.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Half size of the box a body uses when its object has no collider.
constexpr float kDefaultBodyHalfExtent = 0.05f;
// Bulk registrations at least this large go into the tree in a scrambled order.
constexpr size_t kScrambleThreshold = 64;
// A query whose layers hold at most this many colliders tests them one by one instead of walking the
// broadphase tree, which holds every brick and costs more than a few dozen exact tests.
constexpr size_t kFewOnLayers = 32;

struct ColliderSlot {
    BoxCollider* collider = nullptr;  // nullptr: free slot
    uint64_t sequence = 0;
    OrientedBox box;
    BulletObject* fixed = nullptr;   // its own fixed box in Bullet while no body uses it
    BulletObject* parked = nullptr;  // a fixed box kept from the slot's last user, reused without allocating
    int body = -1;                   // body slot this collider shapes
    int filedLayer = -1;             // the list of State::byLayer it is in (-1: none)
    int filedAt = -1;                // its place in that list
    bool dirty = false;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;  // nullptr: free slot
    BulletObject* object = nullptr;
    int collider = -1;
    bool dirty = false;
};

// Room for `n` without reallocating, doubling at least, so a run of creations reallocates rarely.
template <class T>
void Expect(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}

template <class Slot>
int Allocate(std::vector<Slot>& slots, std::vector<int>& freeList) {
    if (!freeList.empty()) {
        const int i = freeList.back();
        freeList.pop_back();
        return i;
    }
    slots.emplace_back();
    return static_cast<int>(slots.size() - 1);
}

// Visits 0..n-1 in bit-reversed order: neighbours along a line arrive spread out, so the tree Bullet
// grows by inserting them one at a time stays shallow instead of becoming a chain.
template <class Fn>
void ForEachSpread(size_t n, Fn&& fn) {
    const unsigned bits = static_cast<unsigned>(std::bit_width(n - 1));
    const size_t count = size_t{1} << bits;
    for (size_t k = 0; k < count; ++k) {
        size_t r = 0;
        for (unsigned b = 0; b < bits; ++b) r |= ((k >> b) & 1u) << (bits - 1 - b);
        if (r < n) fn(r);
    }
}

}  // namespace

struct PhysicsWorld::State {
    BulletScene scene{glm::vec3(0.0f, -9.81f, 0.0f)};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<int> dirtyColliders;
    std::vector<int> dirtyBodies;
    std::vector<int> syncScratch;
    std::vector<std::pair<uint64_t, BoxCollider*>> found;
    // Live colliders by layer as it was when they were filed; filed again once any layer was set since.
    std::array<std::vector<int>, kLayerCount> byLayer;
    uint64_t filedLayerWrites = std::numeric_limits<uint64_t>::max();
    // Components made so far (clones too, made while a pool fills): no more than these can ever be live.
    size_t colliderComponents = 0, bodyComponents = 0;
    std::array<size_t, kLayerCount> colliderComponentsOnLayer{};
    bool layerQueries = true;
    const Transform* writingBack = nullptr;
    uint64_t nextSequence = 1;
    size_t liveColliders = 0;
    bool treeTouched = false;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {
    state_->scene.SetTriggerTest(
        [](void* ctx, int user) {
            const ColliderSlot& s = static_cast<State*>(ctx)->colliders[static_cast<size_t>(user)];
            return s.collider && s.collider->isTrigger;
        },
        state_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive us (engine teardown order) must not call back into a dead world.
    for (ColliderSlot& s : state_->colliders)
        if (s.collider) s.collider->slot_ = -1, s.collider->world_ = nullptr;
    for (BodySlot& s : state_->bodies)
        if (s.rigidbody) s.rigidbody->slot_ = -1, s.rigidbody->world_ = nullptr;
}

const glm::vec3& PhysicsWorld::Gravity() const { return state_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    state_->gravity = gravity;
    state_->scene.SetGravity(gravity);
}

float PhysicsWorld::FixedStep() const { return engine_.FixedDeltaTime(); }
size_t PhysicsWorld::ColliderCount() const { return state_->liveColliders; }
void PhysicsWorld::SetBroadphaseBalancing(bool on) { state_->scene.SetBalancing(on); }
BulletScene& PhysicsWorld::Scene() { return state_->scene; }
uint64_t PhysicsWorld::NextSequence() { return state_->nextSequence++; }
bool PhysicsWorld::IsWritingBack(const Transform* t) const { return state_->writingBack == t; }

int PhysicsWorld::BroadphaseDepth() {
    Flush();
    return state_->scene.TreeDepth();
}

// --- Registration --------------------------------------------------------------------------------

void PhysicsWorld::ExpectCollider(int layer) {
    State& s = *state_;
    const size_t n = ++s.colliderComponents;
    Expect(s.colliders, n);
    Expect(s.freeColliders, n);
    Expect(s.dirtyColliders, n);
    Expect(s.syncScratch, n);
    if (layer >= 0 && layer < kLayerCount)
        Expect(s.byLayer[static_cast<size_t>(layer)], ++s.colliderComponentsOnLayer[static_cast<size_t>(layer)]);
    s.scene.ExpectObjects(n + s.bodyComponents, s.bodyComponents);
}

void PhysicsWorld::ExpectBody() {
    State& s = *state_;
    const size_t n = ++s.bodyComponents;
    Expect(s.bodies, n);
    Expect(s.freeBodies, n);
    Expect(s.dirtyBodies, n);
    s.scene.ExpectObjects(s.colliderComponents + n, n);
}

int PhysicsWorld::AddCollider(BoxCollider& collider) {
    State& s = *state_;
    const int i = Allocate(s.colliders, s.freeColliders);
    ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
    BulletObject* parked = slot.parked;
    slot = ColliderSlot{};
    slot.parked = parked;
    slot.collider = &collider;
    slot.sequence = collider.sequence_;
    slot.box = collider.WorldBox();
    ++s.liveColliders;
    FileByLayer(i);
    // A body already on the object takes this box as its shape; otherwise the fixed box goes into the
    // tree at the next flush, so a scene build inserts its colliders in one batch.
    for (const auto& c : collider.Owner().Components()) {
        auto* rb = dynamic_cast<Rigidbody*>(c.get());
        if (rb && !rb->IsDestroyed() && rb->slot_ >= 0 && s.bodies[static_cast<size_t>(rb->slot_)].collider < 0) {
            AttachCollider(rb->slot_, i);
            return i;
        }
    }
    MarkColliderDirty(i);
    return i;
}

void PhysicsWorld::RemoveCollider(int i) {
    State& s = *state_;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
    if (slot.body >= 0) {
        // The body keeps going on the default box.
        BodySlot& b = s.bodies[static_cast<size_t>(slot.body)];
        b.collider = -1;
        s.scene.SetUser(b.object, -1);
        MarkBodyDirty(slot.body);
    }
    UnfileByLayer(i);
    // Pooled objects switch on and off all the time: keep the fixed box for the slot's next user.
    BulletObject* parked = slot.parked;
    if (slot.fixed) {
        if (parked) s.scene.Remove(parked);
        s.scene.Park(slot.fixed);
        parked = slot.fixed;
        s.treeTouched = true;
    }
    slot = ColliderSlot{};
    slot.parked = parked;
    s.freeColliders.push_back(i);
    --s.liveColliders;
}

void PhysicsWorld::MarkColliderDirty(int i) {
    ColliderSlot& slot = state_->colliders[static_cast<size_t>(i)];
    if (slot.dirty) return;
    slot.dirty = true;
    state_->dirtyColliders.push_back(i);
}

int PhysicsWorld::AddBody(Rigidbody& rb) {
    State& s = *state_;
    const int i = Allocate(s.bodies, s.freeBodies);
    s.bodies[static_cast<size_t>(i)] = BodySlot{};
    s.bodies[static_cast<size_t>(i)].rigidbody = &rb;
    int shapeFrom = -1;
    for (const auto& c : rb.Owner().Components()) {
        auto* bc = dynamic_cast<BoxCollider*>(c.get());
        if (bc && !bc->IsDestroyed() && bc->slot_ >= 0 && s.colliders[static_cast<size_t>(bc->slot_)].body < 0) {
            shapeFrom = bc->slot_;
            break;
        }
    }
    BodySlot& body = s.bodies[static_cast<size_t>(i)];
    body.collider = shapeFrom;
    if (shapeFrom >= 0) {
        ColliderSlot& c = s.colliders[static_cast<size_t>(shapeFrom)];
        c.body = i;
        if (c.fixed) {
            s.scene.Remove(c.fixed);
            c.fixed = nullptr;
        }
    }
    // Made at once (not at the next flush) so impulses right after enabling reach it.
    body.object = s.scene.AddBody(shapeFrom, BodyBox(i), rb.Mass(), rb.IsKinematic());
    s.treeTouched = true;
    return i;
}

void PhysicsWorld::RemoveBody(int i) {
    State& s = *state_;
    BodySlot& body = s.bodies[static_cast<size_t>(i)];
    s.scene.Remove(body.object);
    s.treeTouched = true;
    if (body.collider >= 0) {
        // The collider stays behind as a fixed box.
        s.colliders[static_cast<size_t>(body.collider)].body = -1;
        s.colliders[static_cast<size_t>(body.collider)].dirty = false;
        MarkColliderDirty(body.collider);
    }
    body = BodySlot{};
    s.freeBodies.push_back(i);
}

void PhysicsWorld::MarkBodyDirty(int i) {
    BodySlot& body = state_->bodies[static_cast<size_t>(i)];
    if (body.dirty) return;
    body.dirty = true;
    state_->dirtyBodies.push_back(i);
}

void PhysicsWorld::AttachCollider(int b, int c) {
    State& s = *state_;
    s.bodies[static_cast<size_t>(b)].collider = c;
    s.colliders[static_cast<size_t>(c)].body = b;
    s.scene.SetUser(s.bodies[static_cast<size_t>(b)].object, c);
    MarkBodyDirty(b);  // shape and centre of mass move to the collider's box
}

OrientedBox PhysicsWorld::BodyBox(int i) {
    State& s = *state_;
    const BodySlot& body = s.bodies[static_cast<size_t>(i)];
    if (body.collider >= 0) {
        ColliderSlot& c = s.colliders[static_cast<size_t>(body.collider)];
        if (c.dirty) {
            c.box = c.collider->WorldBox();
            c.dirty = false;
        }
        return c.box;
    }
    const Transform& t = body.rigidbody->transform();
    return OrientedBox::Make(t.Position(), t.Rotation(), glm::vec3(kDefaultBodyHalfExtent));
}

BulletObject* PhysicsWorld::FreshBody(int i) {
    SyncBody(i);
    return state_->bodies[static_cast<size_t>(i)].object;
}

void PhysicsWorld::ApplyBodyMode(int i) {
    BodySlot& body = state_->bodies[static_cast<size_t>(i)];
    // A kinematic body moved this frame goes dynamic from where its transform now is.
    SyncBody(i);
    state_->scene.SetBodyMode(body.object, body.rigidbody->Mass(), body.rigidbody->IsKinematic());
}

// --- Syncing ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncCollider(int i) {
    State& s = *state_;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
    if (!slot.collider || !slot.dirty) return;
    slot.dirty = false;
    slot.box = slot.collider->WorldBox();  // reading the transform re-arms its change notification
    if (slot.body >= 0) {
        MarkBodyDirty(slot.body);
        return;
    }
    if (slot.fixed) {
        s.scene.UpdateStatic(slot.fixed, slot.box);
    } else if (slot.parked) {
        s.scene.Unpark(slot.parked, i, slot.box);
        slot.fixed = slot.parked;
        slot.parked = nullptr;
    } else {
        slot.fixed = s.scene.AddStatic(i, slot.box);
    }
    s.treeTouched = true;
}

void PhysicsWorld::SyncBody(int i) {
    State& s = *state_;
    BodySlot& body = s.bodies[static_cast<size_t>(i)];
    if (!body.rigidbody) return;
    if (body.collider >= 0) SyncCollider(body.collider);
    if (!body.dirty) return;
    body.dirty = false;
    s.scene.PlaceBody(body.object, BodyBox(i));
    s.treeTouched = true;
}

void PhysicsWorld::Flush() {
    State& s = *state_;
    if (!s.dirtyColliders.empty()) {
        // Swap out first: syncing never adds colliders, but keep the loop safe against it.
        s.syncScratch.swap(s.dirtyColliders);
        const size_t n = s.syncScratch.size();
        if (n >= kScrambleThreshold && s.scene.Balancing())
            ForEachSpread(n, [&](size_t k) { SyncCollider(s.syncScratch[k]); });
        else
            for (size_t k = 0; k < n; ++k) SyncCollider(s.syncScratch[k]);
        s.syncScratch.clear();
    }
    for (size_t k = 0; k < s.dirtyBodies.size(); ++k) SyncBody(s.dirtyBodies[k]);
    s.dirtyBodies.clear();
    if (s.treeTouched) {
        s.scene.KeepBalanced();
        s.treeTouched = false;
    }
}

// --- Step ------------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float step) {
    Flush();
    state_->scene.Step(step);
    WriteBack();
    state_->treeTouched = true;  // Bullet moves settled boxes between its trees while stepping
}

void PhysicsWorld::WriteBack() {
    State& s = *state_;
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        BodySlot& body = s.bodies[i];
        // A sleeping body did not move in the step: its transform already holds its pose.
        if (!body.rigidbody || body.rigidbody->IsKinematic() || !s.scene.Awake(body.object)) continue;
        glm::vec3 p;
        glm::quat q;
        s.scene.BodyPose(body.object, p, q);
        Transform& t = body.rigidbody->transform();
        glm::vec3 offset(0.0f);
        if (body.collider >= 0) {
            ColliderSlot& c = s.colliders[static_cast<size_t>(body.collider)];
            offset = c.collider->Center() * t.LossyScale();
            c.box = OrientedBox::Make(p, q, c.box.halfExtents);
        }
        s.writingBack = &t;
        t.SetPositionAndRotation(p - q * offset, q);
        s.writingBack = nullptr;
        (void)t.Position();  // clean again, so the next outside write notifies us
        s.scene.RefreshBounds(body.object);
        s.scene.FlyWhereNoBoxReaches(body.object);
    }
}

// --- Queries ---------------------------------------------------------------------------------------

void PhysicsWorld::SetLayerQueries(bool on) { state_->layerQueries = on; }

void PhysicsWorld::FileByLayer(int i) {
    State& s = *state_;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
    const int layer = slot.collider->layer;
    // Out-of-range layers are on no mask, so no query looks for them.
    if (layer < 0 || layer >= kLayerCount) return;
    std::vector<int>& list = s.byLayer[static_cast<size_t>(layer)];
    slot.filedLayer = layer;
    slot.filedAt = static_cast<int>(list.size());
    list.push_back(i);
}

void PhysicsWorld::UnfileByLayer(int i) {
    State& s = *state_;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
    if (slot.filedLayer < 0) return;
    std::vector<int>& list = s.byLayer[static_cast<size_t>(slot.filedLayer)];
    const int last = list.back();
    list[static_cast<size_t>(slot.filedAt)] = last;
    s.colliders[static_cast<size_t>(last)].filedAt = slot.filedAt;
    list.pop_back();
    slot.filedLayer = slot.filedAt = -1;
}

bool PhysicsWorld::FewOnLayers(LayerMask mask) {
    State& s = *state_;
    if (!s.layerQueries) return false;
    if (ColliderLayer::Writes() != s.filedLayerWrites) {
        for (std::vector<int>& list : s.byLayer) list.clear();
        for (size_t i = 0; i < s.colliders.size(); ++i) {
            s.colliders[i].filedLayer = s.colliders[i].filedAt = -1;
            if (s.colliders[i].collider) FileByLayer(static_cast<int>(i));
        }
        s.filedLayerWrites = ColliderLayer::Writes();
    }
    size_t n = 0;
    for (uint32_t bits = mask.bits; bits != 0u; bits &= bits - 1u)
        n += s.byLayer[static_cast<size_t>(std::countr_zero(bits))].size();
    return n <= kFewOnLayers;
}

template <class Fn>
void PhysicsWorld::ForEachOnLayers(LayerMask mask, Fn&& fn) {
    State& s = *state_;
    for (uint32_t bits = mask.bits; bits != 0u; bits &= bits - 1u)
        for (const int i : s.byLayer[static_cast<size_t>(std::countr_zero(bits))]) {
            const ColliderSlot& slot = s.colliders[static_cast<size_t>(i)];
            // What the broadphase holds: a fixed box, or a body still in the world (not flying, not frozen).
            const BulletObject* object = slot.body >= 0 ? s.bodies[static_cast<size_t>(slot.body)].object : slot.fixed;
            if (object && (slot.body < 0 || s.scene.InBroadphase(object))) fn(i, *object);
        }
}

size_t PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                LayerMask mask, std::vector<BoxCollider*>& out) {
    Flush();
    out.clear();
    struct Context {
        State* state;
        OrientedBox query;
        LayerMask mask;
    } ctx{state_.get(), OrientedBox::Make(center, rotation, halfExtents), mask};
    glm::vec3 min, max;
    ctx.query.Bounds(min, max);
    state_->found.clear();
    const auto visit = [](void* p, int user) {
        if (user < 0) return;
        auto& c = *static_cast<Context*>(p);
        const ColliderSlot& slot = c.state->colliders[static_cast<size_t>(user)];
        if (!c.mask.Contains(slot.collider->layer) || !slot.box.Overlaps(c.query)) return;
        c.state->found.emplace_back(slot.sequence, slot.collider);
    };
    if (FewOnLayers(mask)) {
        // The tree's own test on each broadphase box first, so the same colliders reach the exact one.
        ForEachOnLayers(mask, [&](int i, const BulletObject& object) {
            if (state_->scene.BoundsMeet(object, min, max)) visit(&ctx, i);
        });
    } else {
        state_->scene.VisitAabb(min, max, visit, &ctx);
    }
    auto& found = state_->found;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& f : found) out.push_back(f.second);
    return out.size();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    Flush();
    struct Context {
        State* state;
        glm::vec3 origin, dir;
        LayerMask mask;
        float best;
        uint64_t bestSequence = std::numeric_limits<uint64_t>::max();
        int bestSlot = -1;
        glm::vec3 normal{0.0f};
    } ctx{state_.get(), origin, direction / len, mask, std::min(maxDistance, 1e30f)};
    const auto visit = [](void* p, int user) -> float {
        auto& c = *static_cast<Context*>(p);
        if (user < 0) return c.best;
        const ColliderSlot& slot = c.state->colliders[static_cast<size_t>(user)];
        if (!c.mask.Contains(slot.collider->layer)) return c.best;
        float t;
        glm::vec3 n;
        if (!slot.box.Raycast(c.origin, c.dir, c.best, t, n)) return c.best;
        if (c.bestSlot < 0 || t < c.best || (t == c.best && slot.sequence < c.bestSequence)) {
            c.best = t;
            c.bestSequence = slot.sequence;
            c.bestSlot = user;
            c.normal = n;
        }
        return c.best;
    };
    // The nearest hit, ties to the earlier collider, whatever order the candidates come in.
    if (FewOnLayers(mask))
        ForEachOnLayers(mask, [&](int i, const BulletObject&) { visit(&ctx, i); });
    else
        state_->scene.VisitRay(ctx.origin, ctx.dir, ctx.best, visit, &ctx);
    if (ctx.bestSlot < 0) return false;
    hit.collider = state_->colliders[static_cast<size_t>(ctx.bestSlot)].collider;
    hit.distance = ctx.best;
    hit.point = ctx.origin + ctx.dir * ctx.best;
    hit.normal = ctx.normal;
    return true;
}

}  // namespace platform
