// How a surface is drawn: a shader kind, a colour, a main texture and named colour properties.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace platform {

// Which program the renderer draws a material with.
enum class ShaderKind {
    Lit,               // diffuse light from one sun, colour × texture
    Unlit,             // colour × texture, no light
    Sprite,            // unlit, alpha blended
    GradientBackdrop,  // vertical blend from "_BottomColor" to "_TopColor" across the screen
};

// Drawing parameters shared by every renderer that points at the same instance (shared_ptr).
// Copying a material copies its values; the texture stays shared.
class Material {
public:
    // A lit white material, or one of the given kind and colour.
    Material() = default;
    explicit Material(ShaderKind kind, const glm::vec4& baseColor = glm::vec4(1.0f)) : shader(kind), color(baseColor) {}

    // Name for debugging and content look-ups.
    std::string name;
    // Program the renderer draws with.
    ShaderKind shader = ShaderKind::Lit;
    // Main colour, multiplied with the texture.
    glm::vec4 color{1.0f};
    // Main texture; none draws the colour alone.
    std::shared_ptr<Texture> mainTexture;
    // Alpha-blended and drawn after the opaque pass.
    bool transparent = false;
    // Lit and unlit meshes only: facets turned away from the eye darken into an outline, so the shape
    // reads against a ground of its own colour.
    bool outlined = false;

    // Sets (or adds) a named colour property such as "_TopColor".
    void SetColor(std::string_view property, const glm::vec4& value);
    // The named colour, or (0,0,0,0) when the material has no such property.
    glm::vec4 GetColor(std::string_view property) const;
    // True when the named colour property was set.
    bool HasColor(std::string_view property) const;
    // Every named colour in the order they were first set.
    const std::vector<std::pair<std::string, glm::vec4>>& NamedColors() const { return namedColors_; }

private:
    // A handful of entries per material at most: a flat list beats a map here.
    std::vector<std::pair<std::string, glm::vec4>> namedColors_;
};

}  // namespace platform
