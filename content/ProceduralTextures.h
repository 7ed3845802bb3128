// The game's textures, painted in code at start-up and shared by name.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace Drovane {

// Share of the glow ring's width ("tex_glow_ring") left clear in its middle, for the plate it surrounds.
inline constexpr float kGlowClearShare = 0.62f;

// Textures by the names the data files and templates use; an unknown name gives none.
class ProceduralTextures {
public:
    // The shared texture of that name (painted once per process), or null for an unknown name.
    static std::shared_ptr<platform::Texture> Get(std::string_view name);
    // Every name Get paints.
    static const std::vector<std::string_view>& Names();
};

}  // namespace Drovane
