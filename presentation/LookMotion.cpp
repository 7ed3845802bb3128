// Drawing-only motion of look parts: flames licking, crystals glinting, a blade spinning, a booster's glow breathing.
#include "presentation/LookMotion.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

namespace {
constexpr double kTau = 6.283185307179586;
}

float LookMotion::Wave(double time, float period, float phase) {
    if (!(period > 0.0f)) return 0.0f;
    const double t = time / static_cast<double>(period) + static_cast<double>(phase);
    const double w = 0.8 * std::sin(kTau * t) + 0.2 * std::sin(kTau * 2.7 * t + 1.3);
    return static_cast<float>(w);
}

float LookMotion::PlacePhase(const glm::vec3& position) {
    const float p = 0.137f * position.x + 0.291f * position.z;
    return p - std::floor(p);
}

float LookMotion::TurnAboutZ(const glm::quat& rotation) {
    return glm::degrees(2.0f * std::atan2(rotation.z, rotation.w));
}

void LookMotion::OnUpdate() {
    platform::Transform& t = transform();
    const platform::Transform* root = t.Root();
    const float place = PlacePhase(root ? root->Position() : t.Position());
    const float w = Wave(platform::Time::GameTime(), period, phase + place);
    t.SetLocalScale(restScale * (glm::vec3(1.0f) + scaleSwing * w));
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
