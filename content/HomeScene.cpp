// The home scene as content: one platform on a gradient sky, the selected character hopping on it.
#include "content/HomeScene.h"

#include "content/ProceduralMeshes.h"
#include "content/ProceduralTextures.h"
#include "content/StageContent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/HomeManager.h"
#include "presentation/SquareFadeController.h"

namespace Drovane {

using platform::GameObject;
using platform::MeshRenderer;

void BuildHomeScene(platform::Engine& engine, const GameData& data) {
    // The camera looks at the platform from a little above, so the hop's top clears the game's name
    // and the platform sits over the play button on every portrait aspect.
    BuildSkyCamera(engine, {0.0f, 5.5f, -19.3f}, {8.0f, 0.0f, 0.0f}, 60.0f);

    AddSceneryBlocks(engine, 8, 14.0f, 12.0f);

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
