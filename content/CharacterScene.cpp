// The character scene as content: the roster queued along the depth axis, each on the stage it brings.
#include "content/CharacterScene.h"

#include "content/StageContent.h"
#include "presentation/CharacterManager.h"

namespace Drovane {

void BuildCharacterScene(platform::Engine& engine, const GameData& data) {
    // The camera stands just before depth 0, a little above it and looking slightly down: the character
    // in front fills the middle of the screen between the shop's bars, the rest queue behind it
    // towards the horizon, and the ones already passed are behind the camera.
    BuildSkyCamera(engine, {0.0f, 1.9f, -11.0f}, {12.0f, 0.0f, 0.0f}, 34.0f);
    const float space = CharacterManager::kDefaultCharacterSpace;
    const int count = static_cast<int>(data.Characters().size());
    AddSceneryBlocks(engine, 2 * count + 4, 6.0f, space * 0.5f);

    engine.CreateObject("CharacterManager")->AddComponent<CharacterManager>();
}

}  // namespace Drovane
