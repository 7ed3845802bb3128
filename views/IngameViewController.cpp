// The in-game screen: the level label's slide, the points and coins counters, the wall's health and the magnet bar.
#include "views/IngameViewController.h"

#include <algorithm>

#include "core/IngameManager.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "tank/TankPoolManager.h"
#include "tank/UpgradePanelController.h"
#include "tank/WallController.h"

namespace Drovane {

namespace {

void SetShown(const platform::Ref<platform::UiRect>& element, bool shown) {
    if (platform::UiRect* rect = element.Get()) rect->Owner().SetActive(shown);
}

// The standing wall the tank meets next: walls stand in a row along +z and the tank cannot pass a standing
// one, so it is the standing wall of least z. Empty and destroyed walls have their bar hidden.
const WallController* NextStandingWall() {
    const TankPoolManager* pool = TankPoolManager::Instance();
    if (!pool) return nullptr;
    const WallController* next = nullptr;
    for (const platform::Ref<WallController>& ref : pool->listWallController) {
        const WallController* wall = ref.Get();
        if (!wall || !wall->Owner().ActiveInHierarchy() || wall->currentHealth < 1) continue;
        const platform::GameObject* bar = wall->canvasTrans.Get();
        if (!bar || !bar->ActiveSelf()) continue;
        if (!next || wall->transform().Position().z < next->transform().Position().z) next = wall;
    }
    return next;
}

}  // namespace

void IngameViewController::OnShow() {
    if (platform::UiRect* rect = levelTextTrans.Get()) {
        const glm::vec2 from = rect->anchoredPosition;
        MoveRectTransform(rect, from, glm::vec2(from.x, kLevelTextShownY), 0.5f);
    }
    if (UpgradePanelController* panel = upgradePanelController.Get()) panel->Owner().SetActive(false);
    SetShown(coinsTextTrans, false);
    SetShown(wallHealthPanelTrans, false);
    coins_.Reset();  // a new level's coins start without a pop
    IngameManager* ingame = IngameManager::Instance();
    SetNumberText(levelText, "Level: ", ingame ? ingame->CurrentLevel() : 0);
    // After a revive the magnet bar keeps whatever the tank last showed on it.
    if (!ingame || !ingame->IsRevived()) DisableMagnetModePanel();
}

void IngameViewController::ShowWallHealth() {
    platform::UiRect* panel = wallHealthPanelTrans.Get();
    if (!panel) return;
    // Only while the tank drives: the coins show the tank phase, and the upgrade panel comes first.
    const platform::UiRect* coinsRect = coinsTextTrans.Get();
    const UpgradePanelController* upgrades = upgradePanelController.Get();
    const bool driving = coinsRect && coinsRect->Owner().ActiveSelf() && !(upgrades && upgrades->Owner().ActiveSelf());
    const WallController* wall = driving ? NextStandingWall() : nullptr;
    if (panel->Owner().ActiveSelf() != (wall != nullptr)) panel->Owner().SetActive(wall != nullptr);
    if (!wall) return;
    // The wall's own bar holds the value; this one only repeats it where every screen shape shows it.
    const platform::UiImage* own = wall->healthSlider.Get();
    const float fill = own ? own->FillAmount()
                           : static_cast<float>(wall->currentHealth) / static_cast<float>(std::max(wall->maxHealth, 1));
    if (platform::UiImage* slider = wallHealthSlider.Get()) slider->SetFillAmount(fill);
}

void IngameViewController::OnUpdate() {
    const float dt = platform::Time::DeltaTime();
    if (const platform::UiRect* coinsRect = coinsTextTrans.Get(); coinsRect && coinsRect->Owner().ActiveSelf()) {
        const ServicesManager* services = ServicesManager::Instance();
        if (const CoinManager* wallet = services ? services->GetCoinManager() : nullptr)
            coins_.Write(coinsText, "", wallet->CollectedCoins(), dt);
    }
    ShowWallHealth();
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    points_.Write(pointsText, "Points: ", player->CurrentPoint(), dt);
}

void IngameViewController::OnClose() {
    if (platform::UiRect* rect = levelTextTrans.Get())
        rect->anchoredPosition = glm::vec2(rect->anchoredPosition.x, kLevelTextHiddenY);
    SetShown(magnetModePanelTrans, false);
    SetShown(wallHealthPanelTrans, false);
    Owner().SetActive(false);
}

void IngameViewController::UpdateMagnetModeActiveTime(float maxActiveTime, float currentActiveTime) {
    if (platform::UiRect* panel = magnetModePanelTrans.Get())
        if (!panel->Owner().ActiveSelf()) panel->Owner().SetActive(true);
    // The image clamps the fill, so a countdown that overshoots below zero reads as empty.
    if (platform::UiImage* slider = magnetModeSlider.Get()) slider->SetFillAmount(currentActiveTime / maxActiveTime);
}

void IngameViewController::EnableUpgradePanel() {
    SetShown(coinsTextTrans, true);
    UpgradePanelController* panel = upgradePanelController.Get();
    if (!panel) return;
    panel->Owner().SetActive(true);
    panel->OnShow();
}

void IngameViewController::DisableMagnetModePanel() {
    SetShown(magnetModePanelTrans, false);
    if (platform::UiImage* slider = magnetModeSlider.Get()) slider->SetFillAmount(1.0f);
}

}  // namespace Drovane
