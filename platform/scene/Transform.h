// Position, rotation and scale of a scene object within its parent, with world values cached lazily.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

// Told when a transform's world pose may have changed (itself or an ancestor moved).
class TransformListener {
public:
    virtual ~TransformListener() = default;
    // Called during the write; must not write transforms itself.
    virtual void OnTransformChanged() = 0;
};

// Which frame of reference an increment is given in.
enum class Space { Self, World };

// Euler angles in degrees, applied z, then x, then y (a positive angle about +x takes +y towards +z).
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
// Inverse of EulerToQuat, each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose forward is `forward` and whose up leans to `up`; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// The spatial part of a scene object: hierarchy links and pose.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The object this transform belongs to.
    GameObject& Owner() const { return *owner_; }

    // Parent transform, or nullptr at the root.
    Transform* Parent() const { return parent_; }
    // Direct children in sibling order.
    const std::vector<Transform*>& Children() const { return children_; }
    // Number of direct children.
    size_t ChildCount() const { return children_.size(); }
    // Makes room for `count` children, so attaching up to that many later does not allocate.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // The i-th child.
    Transform* GetChild(size_t i) const { return children_[i]; }
    // Topmost ancestor (itself at the root).
    Transform* Root();
    // Re-parents; with worldPositionStays the world pose is kept, else local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    // Direct child by name, or a path "a/b/c" below this transform; nullptr when absent.
    Transform* Find(std::string_view path) const;

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(EulerToQuat(e)); }

    // World values.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }
    // World scale as the product of local scales (exact without skew).
    glm::vec3 LossyScale() const;
    // Sets position and rotation together (one change notification).
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // rotation·(0,0,1), rotation·(1,0,0), rotation·(0,1,0).
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Look rotation with world up; a zero vector changes nothing.
    void SetForward(const glm::vec3& forward);
    // Turns to look at a world point with the given up.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    // Moves by `delta` in the given space.
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Applies an Euler increment as a rotation (Self: after the current one, World: before it).
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Rotates about an axis by degrees (Self axis is local).
    void Rotate(const glm::vec3& axis, float degrees, Space space);
    // Rotates position and rotation about a world axis through a world point.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Local-to-world matrix.
    const glm::mat4& LocalToWorld() const;
    // World-to-local matrix; zero scales map to zero instead of NaN.
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Listeners are told of every change to this world pose; not owned.
    void AddListener(TransformListener* l);
    void RemoveListener(TransformListener* l);

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Recompute() const;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<TransformListener*> listeners_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable bool dirty_ = true;
    // A root's matrix is made only when asked for: bodies written back each step are asked for their
    // position, rarely for the matrix. A child's is always made, its position is read from it.
    mutable bool matrixStale_ = false;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace platform
