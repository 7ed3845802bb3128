// Scene registration: each scene carries its own copies of the services and the view manager, and
// the first ones made in the app win.
#include "content/Scenes.h"

#include "content/CharacterScene.h"
#include "content/HomeScene.h"
#include "content/IngameScene.h"
#include "content/InterfaceLinks.h"
#include "content/ServicesContent.h"
#include "platform/scene/Engine.h"
#include "views/ViewFactory.h"

namespace Drovane {

void RegisterGameScenes(platform::Engine& engine, std::shared_ptr<const GameData> data, SceneOptions options) {
    LinkGameInterfaces(engine);
    engine.RegisterScene("Home", [data](platform::Engine& e) {
        BuildServicesObject(e, *data);
        ViewFactory::BuildViewManager(e);
        BuildHomeScene(e, *data);
    });
    engine.RegisterScene(kPlayScene, [data, options](platform::Engine& e) {
        BuildServicesObject(e, *data);
        ViewFactory::BuildViewManager(e);
        BuildIngameScene(e, *data, options.classicCamera ? CameraFraming::Classic() : CameraFraming::Current());
    });
    // The character shop, entered from home and from the end screen.
    engine.RegisterScene(kShopScene, [data](platform::Engine& e) {
        BuildServicesObject(e, *data);
        ViewFactory::BuildViewManager(e);
        BuildCharacterScene(e, *data);
    });
    // Every scene change that a screen starts passes through here.
    engine.RegisterScene("Loading", [data](platform::Engine& e) {
        BuildServicesObject(e, *data);
        ViewFactory::BuildViewManager(e);
        ViewFactory::BuildLoadingSceneObjects(e);
    });
}

}  // namespace Drovane
