// Draws a flat textured rectangle in its object's xy plane, tinted by a colour.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace platform {

// A sprite: a size × size rectangle centred on the object, in its local xy plane, facing −z.
class SpriteRenderer final : public Behaviour<SpriteRenderer, Renderer> {
public:
    // Tint (alpha included) multiplied with the sprite's pixels.
    glm::vec4 color{1.0f};
    // The picture; none draws the colour alone.
    std::shared_ptr<Texture> sprite;
    // Width and height in local units.
    glm::vec2 size{1.0f, 1.0f};
    // Sprites draw back to front by this, then by distance.
    int sortingOrder = 0;

    // The rectangle as a flat box (zero depth) in local space.
    Bounds LocalBounds() const override;

    // Joins and leaves the render world.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace platform
