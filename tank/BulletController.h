// A tank bullet: flies straight ahead, and flies to the exact point of a wall its ray finds.
#pragma once

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// Pooled: free again once it switches itself off, after a hit or when out of range.
class BulletController : public platform::Behaviour<BulletController> {
public:
    // Every bullet flies this fast, in world units per second.
    static constexpr int kMovementSpeed = 100;

    // Layers the bullet's ray tests (the walls).
    platform::LayerMask wallLayerMask;
    // The last hit of the bullet's ray; a plain record, only read within the frame that made it.
    platform::RaycastHit raycastHit;
    // Damage dealt to the wall that is hit.
    int damageAmount = 0;
    // Speed in world units per second (always 100 after set-up).
    int movementSpeed = 0;
    // Range in world units: the length of every ray and the flight distance before switching off.
    int disableDistance = 0;

    // Stores damage, speed and range, then starts the flight; call after placing, aiming and activating.
    void OnSetup(int damage, int distance);

private:
    platform::Routine CRMoveForward();
};

}  // namespace Drovane
