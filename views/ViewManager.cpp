// Builds the screens once as children of the surviving manager and switches between them.
#include "views/ViewManager.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "views/BaseViewController.h"
#include "views/CharacterViewController.h"
#include "views/DailyRewardViewController.h"
#include "views/EndGameViewController.h"
#include "views/HomeViewController.h"
#include "views/IngameViewController.h"
#include "views/LeaderboardViewController.h"
#include "views/LoadingViewController.h"
#include "views/ReviveViewController.h"

namespace Drovane {

namespace {

// Clones one screen under the manager, keeping the template's local layout, and closes it.
template <class T>
platform::Ref<T> BuildView(platform::GameObject& manager, const platform::Ref<T>& templateRef) {
    // A template left unwired gives an empty handle instead of a screen: its getter then returns
    // nullptr and OnShowView does nothing for its type.
    const T* source = templateRef.Get();
    if (!source) return {};
    platform::Engine& engine = manager.GetEngine();
    platform::GameObject* clone =
        engine.Instantiate(source->Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The false keeps the local values as they are rather than recomputing them to hold the world
    // pose, so the screen lies under the manager as it was authored.
    clone->transform().SetParent(&manager.transform(), false);
    clone->SetName(source->Owner().Name());
    // The handle kept has to be the clone's own controller; source still belongs to the template,
    // which is never shown.
    T* view = clone->GetComponent<T>();
    if (!view) return {};
    // OnClose runs here before the screen has ever had an OnShow, so each controller's OnClose
    // must work on a freshly cloned screen.
    view->OnClose();
    return platform::Ref<T>(view);
}

}  // namespace

// The return type is written with its namespace because, inside this class, the plain name means
// the getter. The same holds for the getters below and for the locals in the forwarding methods.
Drovane::HomeViewController* ViewManager::HomeViewController() const { return homeViewController_.Get(); }
Drovane::LeaderboardViewController* ViewManager::LeaderboardViewController() const {
    return leaderboardViewController_.Get();
}

Drovane::DailyRewardViewController* ViewManager::DailyRewardViewController() const {
    return dailyRewardViewController_.Get();
}

Drovane::LoadingViewController* ViewManager::LoadingViewController() const { return loadingViewController_.Get(); }

Drovane::IngameViewController* ViewManager::IngameViewController() const { return ingameViewController_.Get(); }

Drovane::ReviveViewController* ViewManager::ReviveViewController() const { return reviveViewController_.Get(); }

Drovane::EndGameViewController* ViewManager::EndGameViewController() const { return endGameViewController_.Get(); }

Drovane::CharacterViewController* ViewManager::CharacterViewController() const {
    return characterViewController_.Get();
}

BaseViewController* ViewManager::CurrentViewController() const { return currentViewController_.Get(); }

void ViewManager::OnCreated() {
    // A manager that loses the claim stops here with every screen handle empty, so its getters
    // return nullptr and the forwarded calls do nothing.
    if (!ClaimInstance(this)) return;
    // The manager's template carries exactly one child of its own; anything else means it was
    // assembled wrongly (or is a copy that already holds screens), and no screens are built.
    if (Owner().transform().ChildCount() != 1) return;
    // Build order follows the screen types.
    homeViewController_ = BuildView(Owner(), homeViewTemplate);
    // Each build adds a child to this object, which is why the count is tested before the first
    // one: with all eight templates wired it goes from 1 to 9.
    leaderboardViewController_ = BuildView(Owner(), leaderboardViewTemplate);
    dailyRewardViewController_ = BuildView(Owner(), dailyRewardViewTemplate);
    loadingViewController_ = BuildView(Owner(), loadingViewTemplate);
    ingameViewController_ = BuildView(Owner(), ingameViewTemplate);
    reviveViewController_ = BuildView(Owner(), reviveViewTemplate);
    endGameViewController_ = BuildView(Owner(), endGameViewTemplate);
    characterViewController_ = BuildView(Owner(), characterViewTemplate);
}

void ViewManager::OnDestroyed() { ReleaseInstance(this); }

void ViewManager::EnableUpgradePanel() {
    // The call is dropped, not queued, when there is no in-game screen.
    if (Drovane::IngameViewController* view = IngameViewController()) view->EnableUpgradePanel();
}

void ViewManager::UpdateMagnetModeActiveTime(float maxActiveTime, float currentActiveTime) {
    if (Drovane::IngameViewController* view = IngameViewController())
        view->UpdateMagnetModeActiveTime(maxActiveTime, currentActiveTime);
}

void ViewManager::DisableMagnetModePanel() {
    if (Drovane::IngameViewController* view = IngameViewController()) view->DisableMagnetModePanel();
}

// Pairs each screen type with the handle filled in OnCreated. A new screen needs a case here as
// well as a build there, or OnShowView will ignore its type.
BaseViewController* ViewManager::ViewOfType(Drovane::ViewType viewType) const {
    switch (viewType) {
        case HOME_VIEW: return homeViewController_.Get();
        case LEADERBOARD_VIEW: return leaderboardViewController_.Get();
        case DAILY_REWARD_VIEW: return dailyRewardViewController_.Get();
        case LOADING_VIEW: return loadingViewController_.Get();
        case INGAME_VIEW: return ingameViewController_.Get();
        case REVIVE_VIEW: return reviveViewController_.Get();
        case ENDGAME_VIEW: return endGameViewController_.Get();
        case CHARACTER_VIEW: return characterViewController_.Get();
        default: return nullptr;
    }
}

void ViewManager::OnShowView(Drovane::ViewType viewType) {
    // Looked up before anything is closed, so a type without a screen leaves the current one open.
    BaseViewController* next = ViewOfType(viewType);
    if (!next) return;
    // Closing comes before showing because both may be the same object: reopening a screen in the
    // other order would end with it closed. Nothing is closed on the first call.
    if (BaseViewController* current = currentViewController_.Get()) current->OnClose();
    // Activated first so that OnShow runs on an active object.
    next->Owner().SetActive(true);
    next->OnShow();
    // Set only after OnShow returns: while it runs, ActiveViewType still names the previous screen.
    activeViewType_ = viewType;
    // From here both records agree. Going from home to in-game, OnShow still sees HOME_VIEW and
    // the home controller, and callers after the return see the in-game pair.
    currentViewController_ = next;
}

}  // namespace Drovane
