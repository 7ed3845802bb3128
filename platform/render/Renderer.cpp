// World bounds shared by every renderer kind.
#include "platform/render/Renderer.h"

#include "platform/scene/Transform.h"

namespace platform {

Bounds Renderer::WorldBounds() const { return LocalBounds().Transformed(transform().LocalToWorld()); }

}  // namespace platform
