// The saw's slide: an opening leg from wherever the blade stopped, then full legs between the corners.
#include "course/SawObstacleController.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Drovane {

void SawObstacleController::OnSetup() { StartRoutine(CRMoveAndRotate()); }

platform::Routine SawObstacleController::CRMoveAndRotate() {
    co_await platform::WaitFrame{};
    const float speed = platform::Random::Range(minSawMovementSpeed, maxSawMovementSpeed);
    platform::GameObject* blade = sawObjectTrans.Get();
    const glm::vec3 start = blade ? blade->transform().LocalPosition() : glm::vec3(0.0f);
    const bool openedLeft = platform::Random::Value() <= 0.5f;
    // The opening leg covers half a tile from the centre, so half the time keeps the slide speed even.
    co_await CRMoveLeg(start, openedLeft ? kLeftCorner : kRightCorner, 4.0f / speed);
    const float legTime = 8.0f / speed;
    while (Owner().ActiveSelf()) {
        if (openedLeft) {
            co_await CRMoveLeg(kLeftCorner, kRightCorner, legTime);
            co_await CRMoveLeg(kRightCorner, kLeftCorner, legTime);
        } else {
            co_await CRMoveLeg(kRightCorner, kLeftCorner, legTime);
            co_await CRMoveLeg(kLeftCorner, kRightCorner, legTime);
        }
    }
}

platform::Routine SawObstacleController::CRMoveLeg(glm::vec3 from, glm::vec3 to, float legTime) {
    // The blade rolls the way it slides: towards the left corner it spins up, towards the right down.
    const float spinSign = to == kLeftCorner ? 1.0f : -1.0f;
    float t = 0.0f;
    while (t < legTime) {
        const float dt = platform::Time::DeltaTime();
        t += dt;
        if (platform::GameObject* blade = sawObjectTrans.Get()) {
            blade->transform().SetLocalPosition(from + (to - from) * std::clamp(t / legTime, 0.0f, 1.0f));
            blade->transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), spinSign * sawRotatingSpeed * dt,
                                      platform::Space::Self);
        }
        co_await platform::WaitFrame{};
    }
}

}  // namespace Drovane
