// Pieces the small scenes around the play share: a lit mesh and the camera under the game's sky.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace Drovane {

// A lit renderer of the named procedural mesh on `object`, in a material of its own colour.
platform::MeshRenderer* AddLitRenderer(platform::GameObject* object, const char* mesh, const glm::vec4& color);

// The main camera at `position` turned by `eulerAngles`, with the play scene's first sky as its backdrop.
platform::GameObject* BuildSkyCamera(platform::Engine& engine, const glm::vec3& position, const glm::vec3& eulerAngles,
                                     float fieldOfView);

// `count` scenery blocks below and to both sides of the depth axis, from `firstZ` on, `pitch` apart, as
// along the course.
void AddSceneryBlocks(platform::Engine& engine, int count, float firstZ, float pitch);

}  // namespace Drovane
