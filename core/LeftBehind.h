// The rule by which course objects hand themselves back to their pool once the character has passed them.
#pragma once

#include "platform/scene/Transform.h"

namespace Drovane {

// Distance behind the living character beyond which course objects switch themselves off.
inline constexpr float kLeftBehindDistance = 15.0f;

// True while the character is living and `object` lies more than 15 units behind it along z.
bool IsLeftBehind(const platform::Transform& object);

}  // namespace Drovane
