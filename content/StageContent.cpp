// The shared stage pieces: lit meshes and the sky camera of the home and character scenes.
#include "content/StageContent.h"

#include <memory>

#include "content/ProceduralMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace Drovane {

// Sets up the still surroundings of a scene: meshes in flat colours, a camera with a sky behind
// it, and rows of blocks. AddLitRenderer makes a new material on each call, so recolouring one
// object through its material leaves the others alone, and AddSceneryBlocks relies on it for its
// blocks. BuildSkyCamera sets up its own renderer instead, because the backdrop needs the gradient
// shader and two named colours.
platform::MeshRenderer* AddLitRenderer(platform::GameObject* object, const char* mesh, const glm::vec4& color) {
    return object->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get(mesh);
        r.SetSharedMaterial(std::make_shared<platform::Material>(platform::ShaderKind::Lit, color));
    });
}

platform::GameObject* BuildSkyCamera(platform::Engine& engine, const glm::vec3& position, const glm::vec3& eulerAngles,
                                     float fieldOfView) {
    platform::GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(position);
    cameraObject->transform().SetEulerAngles(eulerAngles);
    cameraObject->AddComponent<platform::Camera>([&](platform::Camera& c) {
        c.mainCamera = true;
        c.fieldOfView = fieldOfView;
    });

    // The same sky as the play scene's first band.
    auto backdropMaterial = std::make_shared<platform::Material>(platform::ShaderKind::GradientBackdrop);
    backdropMaterial->SetColor("_TopColor", {0.5f, 0.8f, 1.0f, 1.0f});
    backdropMaterial->SetColor("_BottomColor", {1.0f, 1.0f, 1.0f, 1.0f});
    platform::GameObject* backdrop = engine.CreateObject("Backdrop", cameraObject);
    // As a child of the camera, the backdrop stays 300 units along the camera's own z axis however
    // the camera is moved or turned.
    backdrop->transform().SetLocalPosition({0.0f, 0.0f, 300.0f});
    backdrop->AddComponent<platform::MeshRenderer>([&](platform::MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get("backdrop");
        r.SetSharedMaterial(backdropMaterial);
    });
    return cameraObject;
}

void AddSceneryBlocks(platform::Engine& engine, int count, float firstZ, float pitch) {
    const glm::vec4 scenery[3] = {{0.62f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.68f, 0.84f, 1.0f}, {0.66f, 0.96f, 0.78f, 1.0f}};
    for (int i = 0; i < count; ++i) {
        platform::GameObject* piece = engine.CreateObject("Scenery");
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        piece->transform().SetPosition(
            {side * (16.0f + static_cast<float>(i % 3) * 5.0f), -12.0f, firstZ + pitch * static_cast<float>(i)});
        piece->transform().SetLocalScale({4.0f, 6.0f + static_cast<float>(i % 4) * 3.0f, 4.0f});
        // The integer division gives both blocks of a left and right pair one colour. For i = 5
        // the block stands right at x = 26, is scaled to 9 in height and takes colour (5 / 2) % 3
        // = 2. The whole pattern repeats after 12 blocks.
        AddLitRenderer(piece, "scenery_block", scenery[(i / 2) % 3]);
    }
}

}  // namespace Drovane
