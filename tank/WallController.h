// A wall of the tank phase: health and its bar, bricks that burst apart, and item points for coins and a magnet.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "core/WallParams.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiImage.h"

namespace Drovane {

// Pooled; set up once per play scene. Its own scene object is the root of its hierarchy, so a hit
// collider's topmost ancestor leads back to it.
class WallController : public platform::Behaviour<WallController> {
public:
    // Strength of the blast that throws the bricks.
    static constexpr float kExplosionForce = 3500.0f;
    // Reach of the blast.
    static constexpr float kExplosionRadius = 10.0f;
    // Lift of the blast's centre.
    static constexpr float kExplosionUpwardModifier = 2.0f;
    // Length of the ray that looks from a bottom brick back towards the tank.
    static constexpr float kBrickFacingRayLength = 100.0f;

    // The UI object holding the health bar.
    platform::ObjectRef canvasTrans;
    // The bar: fill = current health / maximum health.
    platform::Ref<platform::UiImage> healthSlider;
    // The solid part that stops the tank and is hit by bullets.
    platform::Ref<platform::BoxCollider> wallCollider;
    // Layers of the tank and its passenger, to find the brick facing the tank.
    platform::LayerMask playerLayerMask;
    // The bricks that fly apart; kinematic until the wall is destroyed.
    std::vector<platform::Ref<platform::Rigidbody>> brickRigidbodies;
    // The bricks of the bottom row, in order.
    std::vector<platform::ObjectRef> bottomBrickTrans;
    // Where items can be placed; at least one.
    std::vector<platform::ObjectRef> itemPointTrans;
    // Health left.
    int currentHealth = 0;
    // Starting health.
    int maxHealth = 0;

    // Shows or empties the wall, fills its health and places its magnet and coins on distinct item points.
    void OnSetup(const WallParams& wallParams);
    // Lowers health; at zero hides the bar, drops the collider and bursts the bricks. Ignored once at zero.
    void TakeDamage(int damage);
    // Makes room for the item points' draws while the wall is cloned, not when it is placed.
    void OnCreated() override;

private:
    platform::Routine CRHandleExplosion();
    // A free item-point index, drawn until it is not in `used`, and recorded there.
    int DrawFreeItemPoint(std::vector<int>& used) const;
    // The item points taken by this set-up; kept so a wall placed in play reuses its room.
    std::vector<int> usedItemPoints_;
    // Takes a pooled item of that kind, puts it at the item point and switches it on.
    void PlaceItem(ItemType itemType, int pointIndex) const;
};

}  // namespace Drovane
