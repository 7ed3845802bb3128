// A coin or magnet that a destroyed wall frees: spins, is picked up by touch, coins fly to a magnet.
#pragma once

#include <vector>

#include "core/GameEnums.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {
class BoxCollider;
}

namespace Drovane {

// Pooled, one template per ItemType; each object is placed once per play scene.
class ItemController : public platform::Behaviour<ItemController> {
public:
    // Flat distance within which magnet mode pulls a coin.
    static constexpr float kAttractionRadius = 50.0f;
    // Speed of a pulled coin, world units per second.
    static constexpr float kAttractionSpeed = 100.0f;

    // Lower bound of the spin speed, degrees per second.
    float minRotatingSpeed = 150.0f;
    // Upper bound of the spin speed, degrees per second.
    float maxRotatingSpeed = 350.0f;
    // The item's model; its world bounds are the pick-up box.
    platform::Ref<platform::MeshRenderer> meshRenderer;
    // COIN or MAGNET, set on the template.
    ItemType itemType = ItemType::COIN;
    // Layers of the tank and the character.
    platform::LayerMask playerLayerMask;
    // This item's spin speed, drawn on its first frame.
    float rotatingSpeed = 0.0f;

    // The kind of this item.
    ItemType GetItemType() const { return itemType; }

    // Sizes the pick-up test's result list once, so pick-ups during play allocate nothing.
    void OnCreated() override;
    // Draws the spin speed; a coin starts watching for magnet mode.
    void OnStarted() override;
    // Spins, tests for pick-up, then switches off once left behind.
    void OnUpdate() override;

private:
    platform::Routine CRMoveToPlayer();
    // True when a tank or character collider touches the model's bounds.
    bool TouchesPlayer() const;
    // Plays, shows and applies the pick-up, then detaches and switches off.
    void Collect();

    mutable std::vector<platform::BoxCollider*> hits_;  // reused query results
};

}  // namespace Drovane
