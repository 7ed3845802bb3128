// The character scene as content: the roster queued along the depth axis on a row of stages.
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

    // A stage under every place of the row ahead of the camera, in the ground colours of the course.
    const std::vector<glm::vec4>& colors = data.GroundColors();
    for (int i = 0; i < count; ++i) {
        platform::GameObject* stage = engine.CreateObject("Stage");
        stage->transform().SetPosition({0.0f, 0.0f, space * static_cast<float>(i)});
        stage->transform().SetLocalScale({0.8f, 1.0f, 0.8f});
        const glm::vec4 color = colors.empty() ? glm::vec4(1.0f) : colors[static_cast<size_t>(i) % colors.size()];
        AddLitRenderer(stage, "tile", color);
    }

    engine.CreateObject("CharacterManager")->AddComponent<CharacterManager>();
}

}  // namespace Drovane
