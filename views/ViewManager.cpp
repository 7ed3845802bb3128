// Builds the screens once as children of the surviving manager and switches between them.
#include "views/ViewManager.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "views/BaseViewController.h"
#include "views/IngameViewController.h"
#include "views/ReviveViewController.h"

namespace Drovane {

namespace {

// Clones one screen under the manager, keeping the template's local layout, and closes it.
template <class T>
platform::Ref<T> BuildView(platform::GameObject& manager, const platform::Ref<T>& templateRef) {
    const T* source = templateRef.Get();
    if (!source) return {};
    platform::Engine& engine = manager.GetEngine();
    platform::GameObject* clone =
        engine.Instantiate(source->Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    clone->transform().SetParent(&manager.transform(), false);
    clone->SetName(source->Owner().Name());
    T* view = clone->GetComponent<T>();
    if (!view) return {};
    view->OnClose();
    return platform::Ref<T>(view);
}

}  // namespace

Drovane::IngameViewController* ViewManager::IngameViewController() const { return ingameViewController_.Get(); }

Drovane::ReviveViewController* ViewManager::ReviveViewController() const { return reviveViewController_.Get(); }

BaseViewController* ViewManager::CurrentViewController() const { return currentViewController_.Get(); }

void ViewManager::OnCreated() {
    if (!ClaimInstance(this)) return;
    // The manager's template carries exactly one child of its own; anything else means it was
    // assembled wrongly (or is a copy that already holds screens), and no screens are built.
    if (Owner().transform().ChildCount() != 1) return;
    // Build order follows the screen types; the home, leaderboard, daily reward and loading screens
    // come before these and the end-game and character screens after them once they exist.
    ingameViewController_ = BuildView(Owner(), ingameViewTemplate);
    reviveViewController_ = BuildView(Owner(), reviveViewTemplate);
}

void ViewManager::OnDestroyed() { ReleaseInstance(this); }

BaseViewController* ViewManager::ViewOfType(Drovane::ViewType viewType) const {
    switch (viewType) {
        case INGAME_VIEW: return ingameViewController_.Get();
        case REVIVE_VIEW: return reviveViewController_.Get();
        default: return nullptr;
    }
}

void ViewManager::OnShowView(Drovane::ViewType viewType) {
    BaseViewController* next = ViewOfType(viewType);
    if (!next) return;
    if (BaseViewController* current = currentViewController_.Get()) current->OnClose();
    next->Owner().SetActive(true);
    next->OnShow();
    // Set only after OnShow returns: while it runs, ActiveViewType still names the previous screen.
    activeViewType_ = viewType;
    currentViewController_ = next;
}

}  // namespace Drovane
