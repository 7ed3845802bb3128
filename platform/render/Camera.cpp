// Camera matrices and the screen ↔ world mappings.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderWorld.h"
#include "platform/scene/Transform.h"

namespace platform {

// Builds view and projection matrices from the object's pose, the lens settings and the screen
// size, and maps points between pixels and the world. World-to-screen runs through the cached
// matrices, while screen-to-world works straight from the field of view, aspect and pose, so both
// paths must keep the same conventions. Enabled cameras join the render world's list, which the
// main-camera lookup searches: the first tagged one wins, then the front of the list, then null.
Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    RenderWorld* world = RenderWorld::Find();
    if (!world) return nullptr;
    for (Camera* c : world->Cameras())
        if (c->mainCamera) return c;
    return world->Cameras().empty() ? nullptr : world->Cameras().front();
}

float Camera::Aspect() const {
    const Engine& e = Engine::Current();
    return e.ScreenHeight() > 0 ? static_cast<float>(e.ScreenWidth()) / static_cast<float>(e.ScreenHeight()) : 1.0f;
}

glm::mat4 Camera::CameraToWorld() const {
    // Position and rotation only: a scaled camera object must not distort the view.
    return glm::translate(glm::mat4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
}

// Compares the inputs of both matrices by exact equality and rebuilds the pair when one differs,
// so a new input to either matrix must join this key too. The returned reference points into the
// cache, which a later call may overwrite.
const Camera::Matrices& Camera::CurrentMatrices() const {
    const Engine& e = Engine::Current();
    const glm::vec3 position = transform().Position();
    const glm::quat rotation = transform().Rotation();
    Matrices& m = matrices_;
    if (m.position == position && m.rotation == rotation && m.fieldOfView == fieldOfView && m.nearClip == nearClipPlane &&
        m.farClip == farClipPlane && m.screenWidth == e.ScreenWidth() && m.screenHeight == e.ScreenHeight())
        return m;
    m.position = position;
    m.rotation = rotation;
    m.fieldOfView = fieldOfView;
    m.nearClip = nearClipPlane;
    m.farClip = farClipPlane;
    m.screenWidth = e.ScreenWidth();
    m.screenHeight = e.ScreenHeight();
    // CameraToWorld's inverse taken as what it is, a turn and a move undone, rather than through a general
    // 4 x 4 inverse.
    m.view = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
    m.projection = glm::perspectiveLH_ZO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
    return m;
}

glm::mat4 Camera::ViewMatrix() const { return CurrentMatrices().view; }

glm::mat4 Camera::ProjectionMatrix() const { return CurrentMatrices().projection; }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Engine& e = Engine::Current();
    const float w = static_cast<float>(e.ScreenWidth());
    const float h = static_cast<float>(e.ScreenHeight());
    // Maps pixels 0..w to -1..1: with w = 800, x = 600 gives 0.5. A screen without size falls back
    // to the centre instead of dividing by zero.
    const float ndcX = w > 0 ? 2.0f * screen.x / w - 1.0f : 0.0f;
    const float ndcY = h > 0 ? 2.0f * screen.y / h - 1.0f : 0.0f;
    // On the ray through the pixel, the point at view depth d sits d·tan(fov/2) per NDC unit off axis.
    const float tanHalf = glm::tan(0.5f * glm::radians(fieldOfView));
    const float d = screen.z;
    // With a 90 degree field of view, aspect 2, NDC (0.5, 0.5) and depth 10, this gives (10, 5,
    // 10).
    const glm::vec3 view{ndcX * d * tanHalf * Aspect(), ndcY * d * tanHalf, d};
    return glm::vec3(CameraToWorld() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Engine& e = Engine::Current();
    const Matrices& m = CurrentMatrices();
    const glm::vec4 view = m.view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = m.projection * view;
    // For this projection w equals the view depth, so a point in the camera's own plane has no
    // finite pixel. Points behind divide by a negative w and land mirrored; callers tell them by
    // the negative z.
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(e.ScreenWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(e.ScreenHeight()), view.z};
}

void Camera::OnCreated() { creationNumber_ = RenderWorld::Get().NextCreationNumber(); }

void Camera::OnEnabled() { RenderWorld::Get().Add(this); }

void Camera::OnDisabled() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace platform
