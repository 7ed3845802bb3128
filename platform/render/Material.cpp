// Named colour properties of materials.
#include "platform/render/Material.h"

namespace platform {

// Keeps named colours in a flat list searched by exact name. Setting a known name overwrites it in
// place, so names stay unique; reading a missing one gives zeros, which HasColor() tells apart
// from a stored zero.
void Material::SetColor(std::string_view property, const glm::vec4& value) {
    for (auto& [key, c] : namedColors_) {
        if (key == property) {
            c = value;
            return;
        }
    }
    namedColors_.emplace_back(std::string(property), value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    for (const auto& [key, c] : namedColors_)
        if (key == property) return c;
    return glm::vec4(0.0f);
}

bool Material::HasColor(std::string_view property) const {
    for (const auto& entry : namedColors_)
        if (entry.first == property) return true;
    return false;
}

}  // namespace platform
