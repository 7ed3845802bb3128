// Fills the loading bar in fixed steps, then replaces the loading scene with the target one.
#include "views/LoadingManager.h"

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "views/LoadingViewController.h"
#include "views/ViewManager.h"

namespace Drovane {

void LoadingManager::SetTargetScene(platform::Engine& engine, std::string_view sceneName) {
    engine.Instances().Value<Target>().scene = sceneName;
}

const std::string& LoadingManager::TargetScene(platform::Engine& engine) {
    return engine.Instances().Value<Target>().scene;
}

void LoadingManager::OnStarted() {
    if (ViewManager* views = ViewManager::Instance()) views->OnShowView(LOADING_VIEW);
    StartRoutine(CRLoadScene());
}

platform::Routine LoadingManager::CRLoadScene() {
    float loadingAmount = 0.0f;
    co_await platform::WaitSeconds(kStepWait);
    // 0.02 added 48 times in single precision ends just above 0.95, so the bar stops at 96 %.
    for (;;) {
        loadingAmount += kLoadingStep;
        if (ViewManager* views = ViewManager::Instance())
            if (LoadingViewController* view = views->LoadingViewController()) view->SetLoadingAmount(loadingAmount);
        if (!(loadingAmount < kLoadingLimit)) break;
        co_await platform::WaitSeconds(kStepWait);
    }
    // The bar stays at 96 % while the target builds; this scene and so this routine go with the swap.
    const std::shared_ptr<platform::AsyncSceneLoad> load =
        Owner().GetEngine().LoadSceneAsync(TargetScene(Owner().GetEngine()));
    while (load && !load->IsDone()) co_await platform::WaitFrame{};
}

}  // namespace Drovane
