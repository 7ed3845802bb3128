// Bullet flight: a full-range ray from wherever the bullet is, every frame, until it hits or runs out of range.
#include "tank/BulletController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "presentation/EffectManager.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"

namespace Drovane {

void BulletController::OnSetup(int damage, int distance) {
    damageAmount = damage;
    movementSpeed = kMovementSpeed;
    disableDistance = distance;
    StartRoutine(CRMoveForward());
}

platform::Routine BulletController::CRMoveForward() {
    const glm::vec3 launchPoint = transform().Position();
    while (Owner().ActiveSelf()) {
        const float range = static_cast<float>(disableDistance);
        // A miss clears the record, so it never holds a stale collider from an earlier flight.
        if (!platform::Physics::Raycast(transform().Position(), transform().Forward(), range, wallLayerMask,
                                        raycastHit)) {
            raycastHit = platform::RaycastHit{};
        } else {
            // Held as a handle across the flight frames; the hit record's collider pointer is not.
            const platform::Ref<platform::BoxCollider> hitCollider(raycastHit.collider);
            const glm::vec3 start = transform().Position();
            const glm::vec3 end = raycastHit.point;
            const float travelTime = glm::distance(end, start) / static_cast<float>(movementSpeed);
            float t = 0.0f;
            while (t < travelTime) {
                t += platform::Time::DeltaTime();
                transform().SetPosition(glm::mix(start, end, std::clamp(t / travelTime, 0.0f, 1.0f)));
                co_await platform::WaitFrame{};
            }
            WallController* wall = nullptr;
            TankPoolManager* pool = TankPoolManager::Instance();
            if (platform::BoxCollider* collider = hitCollider.Get(); collider && pool)
                wall = pool->FindWallController(&collider->transform().Root()->Owner());
            if (wall) {
                // A wall destroyed meanwhile by other bullets ignores the damage; the hit still shows.
                wall->TakeDamage(damageAmount);
                if (EffectManager* effects = EffectManager::Instance())
                    effects->CreateBulletExplodeEffect(transform().Position());
                Owner().SetActive(false);
                co_return;
            }
        }
        const float step = static_cast<float>(movementSpeed) * platform::Time::DeltaTime();
        transform().SetPosition(transform().Position() + transform().Forward() * step);
        co_await platform::WaitFrame{};
        if (glm::distance(transform().Position(), launchPoint) >= static_cast<float>(disableDistance)) {
            Owner().SetActive(false);
            co_return;
        }
    }
}

}  // namespace Drovane
