// The loading scene's controller: shows the loading screen, fills it in steps, then loads the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// One per "Loading" scene. The target scene's name is process-wide: it is set before "Loading" is
// entered and outlives both scenes until the next change overwrites it.
class LoadingManager : public platform::Behaviour<LoadingManager> {
public:
    // Progress step of the bar and the share below which it keeps stepping.
    static constexpr float kLoadingStep = 0.02f;
    static constexpr float kLoadingLimit = 0.95f;
    // Seconds between two steps (each lasts at least a frame).
    static constexpr float kStepWait = 0.01f;

    // Records the scene "Loading" loads next; the engine keeps it across scene changes.
    static void SetTargetScene(platform::Engine& engine, std::string_view sceneName);
    // The scene "Loading" loads next; empty until the first change.
    static const std::string& TargetScene(platform::Engine& engine);

    // Shows the loading screen and starts CRLoadScene.
    void OnStarted() override;

private:
    platform::Routine CRLoadScene();

    // The target's one place: a value of the engine, so it outlives every scene.
    struct Target {
        std::string scene;
    };
};

}  // namespace Drovane
