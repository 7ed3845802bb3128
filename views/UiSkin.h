// The screens' skin: rounded buttons, panels, bars and small icons painted in code, shared by size.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace Drovane {

// Sprites for UI images, painted once per size at half the 1080 × 1920 reference (one texel per pixel
// of the default window). Shapes marked white take their colour from the image's tint.
class UiSkin {
public:
    UiSkin() = delete;

    // A white rounded button face for a rect of `size`: a darker lip below and a soft drop shadow.
    static std::shared_ptr<platform::Texture> Button(glm::vec2 size);
    // A white rounded panel with a brighter rim and a soft shadow around it.
    static std::shared_ptr<platform::Texture> Panel(glm::vec2 size);
    // A flat white rounded rectangle, darker along its top inner edge as if sunk into what is below.
    static std::shared_ptr<platform::Texture> Inset(glm::vec2 size);
    // A flat white bar with fully round ends (tracks, badges behind text).
    static std::shared_ptr<platform::Texture> Pill(glm::vec2 size);
    // A white round-ended bar shaded like a glossy tube (gauge fills).
    static std::shared_ptr<platform::Texture> GaugeFill(glm::vec2 size);
    // A white disc centred in the rect with a brighter ring and a drop shadow.
    static std::shared_ptr<platform::Texture> Disc(glm::vec2 size);
    // A white arrow pointing up, with a dark outline.
    static std::shared_ptr<platform::Texture> Arrow(glm::vec2 size);
    // A white tick with a dark outline.
    static std::shared_ptr<platform::Texture> Check(glm::vec2 size);
    // White rays from the centre that fade towards the rim.
    static std::shared_ptr<platform::Texture> Sunburst(glm::vec2 size);
    // A gold coin in its own colours.
    static std::shared_ptr<platform::Texture> Coin(glm::vec2 size);
    // A play-video badge in its own colours: a white triangle on a pink disc.
    static std::shared_ptr<platform::Texture> VideoBadge(glm::vec2 size);
    // A vertical gradient from `top` to `bottom`.
    static std::shared_ptr<platform::Texture> Gradient(glm::vec4 top, glm::vec4 bottom);
};

}  // namespace Drovane
