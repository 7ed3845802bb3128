// Procedural meshes; the window's renderer gives them their final look.
#include "content/ProceduralMeshes.h"

#include <map>
#include <string>

namespace Drovane {

namespace {

// A box whose bottom face sits at `bottom` (objects stand on the tiles' top surface).
std::shared_ptr<platform::Mesh> StandingBox(const glm::vec3& size, float bottom) {
    auto mesh = platform::Mesh::Box(size);
    std::vector<glm::vec3> v = mesh->Vertices();
    for (glm::vec3& p : v) p.y += bottom + 0.5f * size.y;
    mesh->SetVertices(std::move(v));
    return mesh;
}

std::shared_ptr<platform::Mesh> Make(std::string_view name) {
    using platform::Mesh;
    // Tiles hang below their origin: the character's origin (its centre) is the tile's origin, and
    // its bottom touches the tile's top at kTileTop.
    if (name == "tile") return StandingBox({3.6f, 0.6f, 3.6f}, kTileTop - 0.6f);
    if (name == "finish_platform") return StandingBox({14.0f, 0.6f, 6.0f}, kTileTop - 0.6f);
    if (name == "spike") return StandingBox({2.4f, 0.8f, 2.4f}, kTileTop);
    if (name == "fire_0") return StandingBox({2.2f, 0.9f, 2.2f}, kTileTop);
    if (name == "fire_1") return StandingBox({2.0f, 1.1f, 2.0f}, kTileTop);
    if (name == "fire_2") return StandingBox({2.3f, 0.8f, 2.3f}, kTileTop);
    if (name == "ice_0") return StandingBox({2.4f, 1.0f, 2.4f}, kTileTop);
    if (name == "ice_1") return StandingBox({2.3f, 1.05f, 2.3f}, kTileTop);
    if (name == "saw_base") return Mesh::Box({2.0f, 0.2f, 0.4f});
    if (name == "saw_blade") return Mesh::Sphere(0.6f, 16, 4);
    if (name == "square") return Mesh::Quad({3.6f, 3.6f});
    if (name == "brick") return Mesh::Box({1.95f, 1.45f, 0.95f});
    if (name == "coin") return Mesh::Sphere(0.5f, 12, 4);
    if (name == "magnet") return Mesh::Box({0.9f, 0.9f, 0.3f});
    if (name == "bullet") return Mesh::Sphere(0.2f, 8, 4);
    if (name.rfind("tank_", 0) == 0) return StandingBox({3.2f, 1.8f, 4.6f}, kTileTop);
    if (name == "scenery_block") return StandingBox({1.0f, 1.0f, 1.0f}, 0.0f);
    if (name == "backdrop") return Mesh::Quad({400.0f, 400.0f});
    if (name == "character_cube" || name == "character_crown") return Mesh::Box({0.9f, 0.9f, 0.9f});
    if (name.rfind("character_", 0) == 0) return Mesh::Sphere(0.5f, 16, 10);
    return Mesh::Box();
}

}  // namespace

std::shared_ptr<platform::Mesh> ProceduralMeshes::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<platform::Mesh>, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto mesh = Make(name);
    cache.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace Drovane
