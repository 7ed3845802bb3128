// Transform math: lazily cached world pose, re-parenting and the game's Euler convention.
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace platform {

namespace {

// Keeps a tree of poses. Setters write local values and call MarkDirty, which flags the node and
// its descendants; world getters call Recompute, which rebuilds a flagged node after its
// ancestors. World setters first turn their argument into the parent's frame, so the local values
// are the lasting state and the world ones only a cache. Code that writes a local field or parent_
// directly has to call MarkDirty afterwards, or readers keep the old pose.
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// A flattened axis has no inverse; giving 0 for it keeps infinities and NaN out of the local
// values computed from it.
float SafeInverse(float s) { return s == 0.0f ? 0.0f : 1.0f / s; }

// fmod keeps the sign of its input, so -30 stays -30 and needs 360 added to become 330. A tiny
// negative such as -1e-9 rounds to exactly 360 in that addition, which the last test turns into 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Scaling the rotation's columns gives T·R·S: a point is scaled along its own axes, then turned,
// then moved.
glm::mat4 Compose(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& e) {
    const glm::quat qx = glm::angleAxis(e.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(e.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(e.z * kDegToRad, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // mat3_cast gives a pure rotation only for a unit quaternion.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. With M = Ry·Rx·Rz: M(1,2) = -sin x.
    const float m12 = m[2][1];
    float x, y, z;
    // Near x = ±90 degrees cos x vanishes, and with it both arguments of the atan2 calls for y and
    // z, so the two angles can no longer be told apart.
    if (std::fabs(m12) < 0.9999999f) {
        x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = m12 < 0 ? 1.5707963267948966f : -1.5707963267948966f;
        // At x = 90 only y - z shows in the matrix, at x = -90 only y + z: angles (90, 50, 20)
        // come back as (90, 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // Written as a negated test so that a NaN length takes the identity too.
    if (!(len > 1e-12f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along up: any right vector will do, keep it stable.
        x = glm::cross(glm::vec3(0, 0, 1), z);
        if (glm::length(x) < 1e-6f) x = glm::cross(glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // z × x, in this order, completes a right-handed basis of unit vectors, which quat_cast needs
    // to read a rotation.
    const glm::vec3 y = glm::cross(z, x);
    glm::mat3 m;
    m[0] = x;
    m[1] = y;
    m[2] = z;
    return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform itself, so SetParent's cycle check also turns down a transform
// as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Consumes one path part per level. The first child with a matching name wins, with no return to a
// like-named sibling if a later part is absent. An empty path gives this transform, and "a/" gives
// the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Erases in place so that the siblings keep their order. The world cache is left untouched, so the
// caller has to mark this node dirty.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    // The world pose has to be read while the old parent is still linked; after the detach a
    // recompute would give another one.
    if (worldPositionStays) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * wr);
            const glm::vec3 ps = parent_->LossyScale();
            // World scale 1 under a parent scaled by 2 becomes local 0.5; on an axis where the
            // parent's scale is 0 it becomes 0.
            localScale_ = {ws.x * SafeInverse(ps.x), ws.y * SafeInverse(ps.y), ws.z * SafeInverse(ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // A root has no ancestor that could hold it inactive, hence true.
    owner_->RefreshActiveState(parent_ ? parent_->owner_->ActiveInHierarchy() : true);
}

void Transform::MarkDirty() {
    // A dirty node's whole subtree is dirty already (cleaning a node cleans its ancestors first).
    if (dirty_) return;
    // Set before the listeners run, so one that reads the pose gets the new one. Further writes
    // notify nobody until a read has cleaned this node. The loop walks listeners_ directly, so a
    // callback must not add or remove listeners here.
    dirty_ = true;
    for (TransformListener* l : listeners_) l->OnTransformChanged();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Recompute() const {
    if (!dirty_) return;
    if (parent_) {
        // LocalToWorld cleans the parent first, which is what makes the direct reads of its
        // worldRotation_ and worldScale_ below valid.
        localToWorld_ = parent_->LocalToWorld() * Compose(localPosition_, localRotation_, localScale_);
        matrixStale_ = false;
        worldPosition_ = glm::vec3(localToWorld_[3]);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        matrixStale_ = true;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    Recompute();
    return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

glm::quat Transform::Rotation() const {
    Recompute();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // From world = parent · local follows local = inverse(parent) · world. Normalising keeps
    // rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    MarkDirty();
}

glm::vec3 Transform::LossyScale() const {
    Recompute();
    return worldScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& forward) {
    if (!(glm::length(forward) > 1e-12f)) return;
    SetRotation(LookRotation(forward, glm::vec3(0, 1, 0)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - Position();
    if (!(glm::length(d) > 1e-12f)) return;
    SetRotation(LookRotation(d, up));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // Self turns delta but does not scale it, so (0, 0, 2) moves two world units even on an object
    // scaled by 5.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat inc = EulerToQuat(eulerDegrees);
    // A quaternion product applies its right factor first, so inc on the right turns about the
    // object's own axes and on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * inc);
    else
        SetRotation(inc * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (!(glm::length(axis) > 1e-12f)) return;
    const glm::quat inc = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * inc);
    else
        SetRotation(inc * Rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (!(glm::length(axis) > 1e-12f)) return;
    const glm::quat inc = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
    // Turns the offset from the pivot: (1, 0, 0) taken 90 degrees about +y through the origin
    // lands on (0, 0, -1).
    const glm::vec3 p = point + inc * (Position() - point);
    SetPositionAndRotation(p, inc * Rotation());
}

// The reference is to the cache itself, so a recompute after a later write changes what the caller
// sees; copy the matrix to keep it.
const glm::mat4& Transform::LocalToWorld() const {
    Recompute();
    if (matrixStale_) {
        localToWorld_ = Compose(localPosition_, localRotation_, localScale_);
        matrixStale_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() const {
    Recompute();
    // Inverse of T·R·S built by hand so that a zero scale maps to zero instead of NaN.
    const glm::quat invR = glm::inverse(worldRotation_);
    glm::mat4 m = glm::mat4_cast(invR);
    const glm::vec3 inv{SafeInverse(worldScale_.x), SafeInverse(worldScale_.y), SafeInverse(worldScale_.z)};
    // The inverse scale comes after the inverse rotation, so it multiplies rows, where Compose
    // multiplies columns.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m[c][r] *= inv[r];
    // Chosen so that the world position itself maps to the local origin.
    const glm::vec3 t = -(glm::mat3(m) * worldPosition_);
    m[3] = glm::vec4(t, 1.0f);
    return m;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    Recompute();
    // Undoes move, turn and scale in that order. With this transform at (10, 0, 0), unrotated and
    // scaled by 2, world (14, 0, 0) gives an offset of 4 and a local x of 2.
    const glm::vec3 local = glm::inverse(worldRotation_) * (p - worldPosition_);
    return {local.x * SafeInverse(worldScale_.x), local.y * SafeInverse(worldScale_.y),
            local.z * SafeInverse(worldScale_.z)};
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::AddListener(TransformListener* l) {
    // A listener is held once however often it is added, so a single RemoveListener is enough.
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Transform::RemoveListener(TransformListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

}  // namespace platform
