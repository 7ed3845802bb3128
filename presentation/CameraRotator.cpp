// Slow turn of a scene object about the world vertical axis.
#include "presentation/CameraRotator.h"

#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace Drovane {

void CameraRotator::OnUpdate() {
    // Applied as a rotation before the current one, so the turn is about world up even on a tilted object.
    transform().Rotate(glm::vec3(0.0f, -kDegreesPerSecond * platform::Time::DeltaTime(), 0.0f), platform::Space::World);
}

}  // namespace Drovane
