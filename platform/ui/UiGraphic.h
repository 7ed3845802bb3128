// Base of the UI elements that draw something (images, labels) in their UiRect.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

// Something drawn in its object's UiRect, tinted and able to catch presses.
class UiGraphic : public Component {
public:
    // Authored colour (alpha included).
    glm::vec4 color{1.0f};
    // Whether this graphic catches presses (and so hides what lies below it from them).
    bool raycastTarget = true;

    // Multiplier a button puts on its target graphic; kept apart from `color` so tints never
    // overwrite what the game set.
    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    // Colour × tint, before group alpha.
    glm::vec4 DrawColor() const { return color * tint_; }

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace platform
