// Drawing-only motion of look parts: flames licking, crystals glinting, a blade spinning, a booster's glow breathing.
#include "presentation/LookMotion.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

namespace {

constexpr double kTau = 6.283185307179586;

// The main camera's depth, looked up once a frame for all the parts of one engine.
struct CameraDepth {
    long long frame = -1;
    bool found = false;
    float z = 0.0f;
};

const float* CameraZ(platform::Engine& engine) {
    CameraDepth& c = engine.Instances().Value<CameraDepth>();
    if (c.frame != engine.FrameCount()) {
        c.frame = engine.FrameCount();
        const platform::Camera* camera = platform::Camera::Main();
        c.found = camera != nullptr;
        if (camera) c.z = camera->transform().Position().z;
    }
    return c.found ? &c.z : nullptr;
}

}  // namespace

float LookMotion::Wave(double time, float period, float phase) {
    if (!(period > 0.0f)) return 0.0f;
    // Only the fraction of a swing matters: taken in double, so the wave stays smooth however long the game runs.
    const double cycles = time / static_cast<double>(period) + static_cast<double>(phase);
    const float t = static_cast<float>(cycles - std::floor(cycles));
    constexpr float kTauF = static_cast<float>(kTau);
    return 0.8f * std::sin(kTauF * t) + 0.2f * std::sin(kTauF * 3.0f * t + 1.3f);
}

float LookMotion::PlacePhase(const glm::vec3& position) {
    const float p = 0.137f * position.x + 0.291f * position.z;
    return p - std::floor(p);
}

float LookMotion::TurnAboutZ(const glm::quat& rotation) {
    return glm::degrees(2.0f * std::atan2(rotation.z, rotation.w));
}

bool LookMotion::InReach(float z, const float* cameraZ) {
    return !cameraZ || (z >= *cameraZ && z <= *cameraZ + kReachAhead);
}

void LookMotion::OnCreated() {
    if (scaleSwing != glm::vec3(0.0f)) transform().SetLocalScale(restScale);
}

void LookMotion::OnUpdate() {
    // Nothing but the drawing reads a look part, so in a run nobody sees it keeps its rest pose and leaves
    // the frame loop for good.
    if (platform::RenderWorld::LooksSkipped()) {
        SetEnabled(false);
        return;
    }
    platform::Transform& t = transform();
    const platform::Transform* root = t.Root();
    const glm::vec3 at = root ? root->Position() : t.Position();
    platform::Engine& engine = Owner().GetEngine();
    if (!InReach(at.z, CameraZ(engine))) return;
    const float w = Wave(engine.GameTime(), period, phase + PlacePhase(at));
    if (scaleSwing != glm::vec3(0.0f)) t.SetLocalScale(restScale * (glm::vec3(1.0f) + scaleSwing * w));
    if (spinFollow != 0.0f)
        if (const platform::Transform* parent = t.Parent()) {
            const float turn = (spinFollow - 1.0f) * TurnAboutZ(parent->LocalRotation());
            t.SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    if (!swingsColor) return;
    const glm::vec4 color = colorLow + (colorHigh - colorLow) * (0.5f + 0.5f * w);
    if (platform::SpriteRenderer* s = sprite.Get()) s->color = color;
    if (platform::MeshRenderer* m = mesh.Get()) m->Material().color = color;
}

}  // namespace Drovane
