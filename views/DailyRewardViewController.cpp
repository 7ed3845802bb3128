// The daily reward screen: builds the day items once, claims the due reward and counts down to the next.
#include "views/DailyRewardViewController.h"

#include <glm/gtc/quaternion.hpp>

#include "core/Utilities.h"
#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "views/DailyRewardItemController.h"
#include "views/ViewManager.h"

namespace Drovane {

namespace {

ServicesManager* Services() { return ServicesManager::Instance(); }

DailyRewardManager* Schedule() {
    ServicesManager* services = Services();
    return services ? services->GetDailyRewardManager() : nullptr;
}

template <class T>
void SetShown(const platform::Ref<T>& element, bool shown) {
    if (T* e = element.Get()) e->Owner().SetActive(shown);
}

void ShowRewardOf(const platform::Ref<platform::UiLabel>& label, const DailyRewardManager& schedule) {
    if (platform::UiLabel* l = label.Get()) l->SetNumber(schedule.GetCoinAmountOfCurrentDailyReward());
}

}  // namespace

glm::vec2 DailyRewardViewController::ItemPosition(int index, int count) {
    const int rows = (count + kItemColumns - 1) / kItemColumns;
    const int row = index / kItemColumns;
    const int inRow = row < rows - 1 ? kItemColumns : count - row * kItemColumns;
    const glm::vec2 pitch = kItemSize + glm::vec2(kItemGap);
    const float x = (static_cast<float>(index % kItemColumns) - 0.5f * static_cast<float>(inRow - 1)) * pitch.x;
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * pitch.y;
    return {x, y};
}

void DailyRewardViewController::OnCreated() {
    // A copy starts with no subscription of its own; the one it was copied from keeps its own.
    listenedSchedule_ = {};
    cycleRestartToken_ = {};
    WireButton(*this, claimButton, &DailyRewardViewController::OnClickClaimButton);
    WireButton(*this, freeCoinsButton, &DailyRewardViewController::OnClickFreeCoinsButton);
    WireButton(*this, closeButton, &DailyRewardViewController::OnClickCloseButton);
    ListenForCycleRestart();
}

void DailyRewardViewController::OnDestroyed() {
    if (DailyRewardManager* schedule = listenedSchedule_.Get())
        schedule->ClaimedMarksReset.Unsubscribe(cycleRestartToken_);
    listenedSchedule_ = {};
}

void DailyRewardViewController::ListenForCycleRestart() {
    // The screens are built right after the services in every scene, so the schedule is normally there
    // already; a screen built before it (as in a bare test) starts listening at its first showing.
    DailyRewardManager* schedule = Schedule();
    if (!schedule || listenedSchedule_.Get() == schedule) return;
    if (DailyRewardManager* old = listenedSchedule_.Get()) old->ClaimedMarksReset.Unsubscribe(cycleRestartToken_);
    platform::Ref<DailyRewardViewController> self(this);
    cycleRestartToken_ = schedule->ClaimedMarksReset.Subscribe([self] {
        if (DailyRewardViewController* view = self.Get()) view->UpdateClaimedPanelOfAllItems();
    });
    listenedSchedule_ = schedule;
}

void DailyRewardViewController::OnShow() {
    // The screen opens on the balance as it stands; only a change while it shows pops it.
    balance_.Reset();
    FadeInCanvasGroup(canvasGroup.Get(), 0.75f, 0.0f);
    ListenForCycleRestart();
    if (listDailyRewardItemController.empty()) BuildItems();
    UpdateClaimedPanelOfAllItems();
    if (const DailyRewardManager* schedule = Schedule()) ShowRewardOf(rewardCoinText, *schedule);
    if (platform::UiButton* freeCoins = freeCoinsButton.Get()) {
        const ServicesManager* services = Services();
        const AdManager* ads = services ? services->GetAdManager() : nullptr;
        freeCoins->SetInteractable(ads && ads->IsRewardedVideoAdReady());
    }
    shownSeconds_ = -1;
}

void DailyRewardViewController::BuildItems() {
    const DailyRewardManager* schedule = Schedule();
    const DailyRewardItemController* source = dailyRewardItemTemplate.Get();
    platform::UiRect* container = dailyrewardItemsPanelTrans.Get();
    if (!schedule || !source || !container) return;
    const auto& cycle = schedule->DailyRewardConfigurations();
    const int count = static_cast<int>(cycle.size());
    platform::Engine& engine = Owner().GetEngine();
    for (int i = 0; i < count; ++i) {
        platform::GameObject* item =
            engine.Instantiate(source->Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        item->transform().SetParent(&container->Owner().transform(), true);
        if (platform::UiRect* rect = item->GetComponent<platform::UiRect>()) {
            rect->localScale = glm::vec3(1.0f);
            rect->anchoredPosition = ItemPosition(i, count);
        }
        // The template waits switched off below the view, so its copies are switched on here.
        item->SetActive(true);
        auto* controller = item->GetComponent<DailyRewardItemController>();
        controller->OnSetup(cycle[static_cast<size_t>(i)].DayType(), cycle[static_cast<size_t>(i)].CoinAmount());
        listDailyRewardItemController.emplace_back(controller);
    }
}

void DailyRewardViewController::OnUpdate() {
    ServicesManager* services = Services();
    if (!services) return;
    if (DailyRewardManager* schedule = services->GetDailyRewardManager()) {
        const int seconds = schedule->TimeRemainsTillNextReward();
        const bool due = seconds < 1;
        SetShown(countingPanelTrans, !due);
        SetShown(claimButtonTrans, due);
        // The text is rebuilt only when the second changes, so a steady frame makes no new string.
        if (!due && seconds != shownSeconds_)
            if (platform::UiLabel* time = nextRewardTimeText.Get())
                time->SetText(Utilities::SecondsToTimeFormat(seconds));
        shownSeconds_ = due ? -1 : seconds;
    }
    if (const CoinManager* wallet = services->GetCoinManager())
        balance_.Write(totalCoinsText, "", wallet->TotalCoins(), platform::Time::DeltaTime());
}

void DailyRewardViewController::OnClose() {
    if (platform::UiGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    Owner().SetActive(false);
}

void DailyRewardViewController::UpdateClaimedPanelOfAllItems() {
    for (const platform::Ref<DailyRewardItemController>& item : listDailyRewardItemController)
        if (DailyRewardItemController* i = item.Get()) i->HandleClaimedPanel();
}

void DailyRewardViewController::OnClickClaimButton() {
    PlayButtonSound();
    ServicesManager* services = Services();
    DailyRewardManager* schedule = services ? services->GetDailyRewardManager() : nullptr;
    if (!schedule) return;
    // Pay first (the wallet's counter starts now and runs after its delay), then record the claim:
    // the stored claim and the coins it owes are written by the same click.
    if (CoinManager* wallet = services->GetCoinManager())
        wallet->IncreaseTotalCoins(schedule->GetCoinAmountOfCurrentDailyReward(), 0.25f);
    schedule->HandleClaimedCurrentDailyReward();
    ShowRewardOf(rewardCoinText, *schedule);
    UpdateClaimedPanelOfAllItems();
}

void DailyRewardViewController::OnClickFreeCoinsButton() {
    PlayButtonSound();
    if (platform::UiButton* freeCoins = freeCoinsButton.Get()) freeCoins->SetInteractable(false);
    // A video watched to the end while this screen is up makes the advertising policy pay the coins.
    if (ServicesManager* services = Services())
        if (AdManager* ads = services->GetAdManager()) ads->ShowRewardedVideoAd();
}

void DailyRewardViewController::OnClickCloseButton() {
    PlayButtonSound();
    if (ViewManager* views = ViewManager::Instance()) views->OnShowView(HOME_VIEW);
}

}  // namespace Drovane
