// A perspective camera on its object's pose, with the screen ↔ world mappings the game relies on.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace platform {

// Looks along its object's forward (+z), up along its object's up; the object's scale is ignored.
// Screen points are window pixels with the origin at the bottom left; their z is the view depth:
// the distance along the camera's forward, in world units.
class Camera final : public Behaviour<Camera> {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    // Near and far clip distances along the forward.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Colour the frame is cleared to.
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Tagged as the main camera (preferred by Main()).
    bool mainCamera = false;

    // The first active camera tagged main, else the first active camera, else none (creation order).
    static Camera* Main();

    // Width over height of the engine's screen.
    float Aspect() const;
    // World to view space (left-handed: x right, y up, z forward).
    glm::mat4 ViewMatrix() const;
    // View space to clip space, depth mapped to 0..1.
    glm::mat4 ProjectionMatrix() const;
    // The world point on the ray through this pixel, at view depth screen.z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The pixel a world point lands on, with z its view depth (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // Whether the renderer also produces a depth texture for this camera.
    bool DepthTextureEnabled() const { return depthTexture_; }
    void SetDepthTextureEnabled(bool enabled) { depthTexture_ = enabled; }

    // Takes a creation number, then joins and leaves the render world.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderWorld;
    glm::mat4 CameraToWorld() const;
    // The view and projection as last made, with everything they were made from: loose debris maps a
    // point per brick and frame, and the camera moves at most once a frame.
    struct Matrices {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f;
        int screenWidth = -1, screenHeight = -1;
        glm::mat4 view{1.0f}, projection{1.0f};
    };
    // The matrices for the camera's pose and settings and the screen now, remade only when one changed.
    const Matrices& CurrentMatrices() const;
    mutable Matrices matrices_;
    bool depthTexture_ = false;
    uint64_t creationNumber_ = 0;
};

}  // namespace platform
