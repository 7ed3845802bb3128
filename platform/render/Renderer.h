// Base of the components that draw something at their object's transform and can answer for its bounds.
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Component.h"

namespace platform {

// Something drawn in the 3D pass. Switched off (component disabled or object inactive) it is not drawn.
class Renderer : public Component {
public:
    // Box of what is drawn, in the object's own space.
    virtual Bounds LocalBounds() const = 0;
    // Box of the local bounds' 8 corners under the object's current world transform.
    Bounds WorldBounds() const;

private:
    friend class RenderWorld;
    RenderSlot slot_;
};

}  // namespace platform
