// The game's meshes, made in code at start-up and shared by name.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace Drovane {

// Height of a tile's top surface relative to its origin (and so to the character's centre).
inline constexpr float kTileTop = -0.45f;

// Meshes by the names the data files and templates use; an unknown name gives a unit box.
class ProceduralMeshes {
public:
    // The shared mesh of that name (made once per process).
    static std::shared_ptr<platform::Mesh> Get(std::string_view name);
    // Every name the content asks for (characters, tanks, course, props and effect pieces).
    static const std::vector<std::string_view>& Names();
};

}  // namespace Drovane
