// Camera follow by critically damped smoothing, and the death shake.
#include "presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Character.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"

namespace Drovane {

// currentVelocity is both input and output: the caller must pass the same variable each frame,
// since it carries the motion from one call to the next.
glm::vec3 CameraController::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                       float smoothTime, float maxSpeed, float deltaTime) {
    // A spring critically damped at omega = 2 / smoothTime, its exponential decay approximated by
    // the Padé-like polynomial 1 / (1 + x + 0.48x² + 0.235x³), all in single precision.
    smoothTime = std::max(0.0001f, smoothTime);
    // With smoothTime 0.2 and a frame of 0.02 s, omega is 10, x is 0.2 and decay is about 0.819,
    // close to exp(-0.2).
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    glm::vec3 change = current - target;
    const glm::vec3 originalTo = target;
    // Limits how far behind the target the spring may act. An infinite maxSpeed makes the limit
    // infinite, so change stays as it is.
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.x * change.x + change.y * change.y + change.z * change.z;
    if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
    const glm::vec3 clampedTarget = current - change;

    // With those numbers, from rest and a target 1 unit ahead, temp is -0.2, the new velocity
    // about 1.64 and the output about 0.017.
    const glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    glm::vec3 output = clampedTarget + (change + temp) * decay;

    // Never pass the target: land on it and stop.
    const glm::vec3 toTarget = originalTo - current;
    const glm::vec3 past = output - originalTo;
    // A positive dot product means the output lies beyond the target as seen from the start.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

glm::vec3 CameraController::FollowTarget(const glm::vec3& cameraPosition, const glm::vec3& playerPosition,
                                         const glm::vec3& offset) {
    // The height is the camera's own: the character's hops must not bob the view.
    return {playerPosition.x + offset.x, cameraPosition.y, playerPosition.z + offset.z};
}

void CameraController::Shake() { StartRoutine(CRShake()); }

platform::Routine CameraController::CRShake() {
    co_await platform::WaitSeconds(0.15);
    // Taken after the delay, so movement during it is kept. Offsets are added to this one position
    // and do not pile up.
    const glm::vec3 rest = transform().LocalPosition();
    float remaining = shakeDuration;
    while (remaining > 0.0f) {
        const glm::vec3 s = platform::Random::InsideUnitSphere();
        transform().SetLocalPosition(rest + glm::vec3(s.x * shakeAmount, s.y * shakeAmount, 0.0f));
        // The shake lasts shakeDuration / decreaseFactor seconds, so decreaseFactor must be
        // positive for the loop to end.
        remaining -= platform::Time::DeltaTime() * decreaseFactor;
        co_await platform::WaitFrame{};
    }
    transform().SetLocalPosition(rest);
}

void CameraController::OnStarted() {
    if (platform::Camera* camera = Owner().GetComponent<platform::Camera>())
        if (!camera->DepthTextureEnabled()) camera->SetDepthTextureEnabled(true);
    // The distance placed in the scene becomes the one the follow keeps.
    if (Character* player = Character::Find(Owner().GetEngine()))
        offset = transform().Position() - player->transform().Position();
}

void CameraController::OnUpdate() {
    Character* player = Character::Find(Owner().GetEngine());
    // The camera holds still before the start and after a death.
    if (!player || player->GetPlayerState() != PlayerState::Player_Living) return;
    const glm::vec3 position = transform().Position();
    const glm::vec3 target = FollowTarget(position, player->transform().Position(), offset);
    // The target has the camera's own height, so the smoothing leaves y alone; INFINITY turns the
    // speed limit off.
    transform().SetPosition(SmoothDamp(position, target, velocity, smoothTime, INFINITY, platform::Time::DeltaTime()));
}

}  // namespace Drovane
