// The boxes the rules read from the game's shapes: colliders and mesh bounds that art must keep.
#pragma once

#include <glm/glm.hpp>

#include "content/ProceduralMeshes.h"
#include "platform/render/Bounds.h"

namespace Drovane::LookBounds {

// A box of `size` whose bottom sits at `bottom`, with the float steps of the first box-shaped art.
inline platform::Bounds Standing(const glm::vec3& size, float bottom) {
    const glm::vec3 h = 0.5f * size;
    const float lift = bottom + h.y;
    return {{-h.x, -h.y + lift, -h.z}, {h.x, h.y + lift, h.z}};
}

// A box of `size` centred on the origin.
inline platform::Bounds Centered(const glm::vec3& size) { return {-0.5f * size, 0.5f * size}; }

// Ground tile: hangs below its origin, top at kTileTop.
inline platform::Bounds Tile() { return Standing({3.6f, 0.6f, 3.6f}, kTileTop - 0.6f); }
// The finish platform, as wide as the road.
inline platform::Bounds FinishPlatform() { return Standing({14.0f, 0.6f, 6.0f}, kTileTop - 0.6f); }
// Obstacles standing on a tile: the boxes that kill. Their drawn flames, points, crystals and blade rise far
// above these, and nothing the rules read follows the drawing.
inline platform::Bounds Spike() { return Standing({2.4f, 0.8f, 2.4f}, kTileTop); }
inline platform::Bounds Fire() { return Standing({2.2f, 0.9f, 2.2f}, kTileTop); }
inline platform::Bounds Ice() { return Standing({2.4f, 1.0f, 2.4f}, kTileTop); }
// The saw blade's hit box.
inline glm::vec3 SawBladeSize() { return {1.2f, 1.2f, 0.2f}; }
// Characters: the collider and the obstacle test follow the drawn mesh's box.
inline platform::Bounds Character() { return Centered(glm::vec3(1.0f)); }
inline platform::Bounds BoxyCharacter() { return Centered(glm::vec3(0.9f)); }
// Tank: its model's box gives the road clamp; the collider is set apart.
inline platform::Bounds TankModel() { return Standing({3.2f, 1.8f, 4.6f}, kTileTop); }
inline glm::vec3 TankColliderCenter() { return {0.0f, 0.45f, 0.0f}; }
inline glm::vec3 TankColliderSize() { return {3.2f, 1.8f, 4.6f}; }
// Wall: one collider for the whole wall, one per brick.
inline glm::vec3 WallColliderCenter() { return {0.0f, 2.55f, 0.0f}; }
inline glm::vec3 WallColliderSize() { return {14.0f, 6.0f, 1.0f}; }
inline glm::vec3 BrickSize() { return {1.95f, 1.45f, 0.95f}; }
// One wall's stretch of road, kerbs included: 8 units before the wall to 22 past it, its top the road's.
inline glm::vec3 RoadColliderCenter() { return {0.0f, kTileTop - 0.02f - 0.25f, 7.0f}; }
inline glm::vec3 RoadColliderSize() { return {14.0f, 0.5f, 30.0f}; }
// Items are picked up where their pickup box touches the rider.
inline platform::Bounds CoinPickup() { return Centered(glm::vec3(1.0f)); }
inline platform::Bounds MagnetPickup() { return Centered({0.9f, 0.9f, 0.3f}); }

}  // namespace Drovane::LookBounds
