// The home scene as content: one platform on a gradient sky, the selected character hopping on it.
#include "content/HomeScene.h"

#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/HomeManager.h"
#include "presentation/SquareFadeController.h"

namespace Drovane {

using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;

namespace {

MeshRenderer* AddLitRenderer(GameObject* o, const char* mesh, const glm::vec4& color) {
    return o->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get(mesh);
        r.SetSharedMaterial(std::make_shared<Material>(platform::ShaderKind::Lit, color));
    });
}

}  // namespace

void BuildHomeScene(platform::Engine& engine, const GameData& data) {
    // The camera looks at the platform from a little above, so the hop's top clears the game's name
    // and the platform sits over the play button on every portrait aspect.
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0.0f, 5.5f, -19.3f});
    cameraObject->transform().SetEulerAngles({8.0f, 0.0f, 0.0f});
    cameraObject->AddComponent<platform::Camera>([](platform::Camera& c) {
        c.mainCamera = true;
        c.fieldOfView = 60.0f;
    });

    // The same sky as the play scene's first band.
    auto backdropMaterial = std::make_shared<Material>(platform::ShaderKind::GradientBackdrop);
    backdropMaterial->SetColor("_TopColor", {0.5f, 0.8f, 1.0f, 1.0f});
    backdropMaterial->SetColor("_BottomColor", {1.0f, 1.0f, 1.0f, 1.0f});
    GameObject* backdrop = engine.CreateObject("Backdrop", cameraObject);
    backdrop->transform().SetLocalPosition({0.0f, 0.0f, 300.0f});
    backdrop->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = ProceduralMeshes::Get("backdrop");
        r.SetSharedMaterial(backdropMaterial);
    });

    // Scenery blocks stand far behind and to the sides, as along the course.
    const glm::vec4 scenery[3] = {{0.62f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.68f, 0.84f, 1.0f}, {0.66f, 0.96f, 0.78f, 1.0f}};
    for (int i = 0; i < 8; ++i) {
        GameObject* piece = engine.CreateObject("Scenery");
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        piece->transform().SetPosition(
            {side * (16.0f + static_cast<float>(i % 3) * 5.0f), -12.0f, 14.0f + 12.0f * static_cast<float>(i)});
        piece->transform().SetLocalScale({4.0f, 6.0f + static_cast<float>(i % 4) * 3.0f, 4.0f});
        AddLitRenderer(piece, "scenery_block", scenery[(i / 2) % 3]);
    }

    // The platform: a wide tile in the first ground colour, narrow enough to stay clear of the
    // unfolded settings column on the tallest portrait screens.
    const glm::vec4 ground = data.GroundColors().empty() ? glm::vec4(1.0f) : data.GroundColors().front();
    GameObject* platformObject = engine.CreateObject("Platform");
    platformObject->transform().SetLocalScale({1.35f, 1.0f, 1.35f});
    AddLitRenderer(platformObject, "tile", ground);

    // The landing square lies just above the platform's top under the character.
    GameObject* square = engine.CreateObject("SquareFade");
    square->transform().SetPosition({0.0f, kTileTop + 0.02f, 0.0f});
    square->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* sprite = square->AddComponent<platform::SpriteRenderer>([](platform::SpriteRenderer& s) {
        s.color = {1.0f, 1.0f, 1.0f, 0.8f};
        s.size = {3.6f, 3.6f};
        s.sprite = ProceduralTextures::Get("tex_landing_square");
    });
    auto* squareFade =
        square->AddComponent<SquareFadeController>([&](SquareFadeController& f) { f.spriteRenderr = sprite; });

    // The character stands on the platform as it does on a tile; the home manager dresses it.
    GameObject* character = engine.CreateObject("Character");
    MeshRenderer* characterRenderer = AddLitRenderer(character, "character_ball", glm::vec4(1.0f));
    characterRenderer->castsBlobShadow = true;

    engine.CreateObject("HomeManager")->AddComponent<HomeManager>([&](HomeManager& m) {
        m.platformTrans = platformObject;
        m.meshFilter = characterRenderer;
        m.meshRenderer = characterRenderer;
        m.squareEffectController = squareFade;
    });
}

}  // namespace Drovane
