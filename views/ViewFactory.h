// Builds the screens' UI trees on a 1080 × 1920 reference and the view manager that clones them.
#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace Drovane {

class IngameViewController;
class ReviveViewController;
class ViewManager;

// The authored layout of each screen, as template objects with their controllers' fields wired.
class ViewFactory {
public:
    ViewFactory() = delete;

    // A template of the in-game screen (INGAME_VIEW).
    static IngameViewController* BuildIngameViewTemplate(platform::Engine& engine);
    // A template of the revive screen (REVIVE_VIEW).
    static ReviveViewController* BuildReviveViewTemplate(platform::Engine& engine);
    // A live view manager object named "ViewManager" that builds its screens from fresh templates.
    // When a manager already exists this one removes itself, and nullptr is returned.
    static ViewManager* BuildViewManager(platform::Engine& engine);
};

}  // namespace Drovane
