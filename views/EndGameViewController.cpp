// The result screen: slides its panels in, tells completed from failed and banks the collected coins.
#include "views/EndGameViewController.h"

#include <charconv>
#include <string_view>

#include <glm/glm.hpp>

#include "core/IngameManager.h"
#include "core/SavedProgress.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace Drovane {

namespace {

// Writes prefix and a decimal number from a stack buffer, so the per-frame counters stay off the heap.
void SetNumberText(const platform::Ref<platform::UiLabel>& label, std::string_view prefix, int value) {
    platform::UiLabel* l = label.Get();
    if (!l) return;
    char buffer[48];
    prefix.copy(buffer, prefix.size());
    char* end = std::to_chars(buffer + prefix.size(), buffer + sizeof buffer, value).ptr;
    l->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

template <class T>
void SetShown(const platform::Ref<T>& element, bool shown) {
    if (T* e = element.Get()) e->Owner().SetActive(shown);
}

void PlayButtonSound() {
    if (ServicesManager* services = ServicesManager::Instance())
        if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(sound->Button());
}

CoinManager* Wallet() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetCoinManager() : nullptr;
}

AdManager* Ads() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetAdManager() : nullptr;
}

}  // namespace

void EndGameViewController::OnCreated() {
    // Handlers hold a reference, not the pointer: a button that outlived its view then does nothing.
    platform::Ref<EndGameViewController> self(this);
    const auto wire = [&self](const platform::Ref<platform::UiButton>& button, void (EndGameViewController::*handler)()) {
        if (platform::UiButton* b = button.Get())
            b->AddOnClick([self, handler] {
                if (EndGameViewController* view = self.Get()) (view->*handler)();
            });
    };
    wire(claimButton, &EndGameViewController::OnClickClaimButton);
    wire(doubleCoinButton, &EndGameViewController::OnClickDoubleCoinButton);
    wire(nextLevelButton, &EndGameViewController::OnClickPlayButton);
    wire(replayLevelButton, &EndGameViewController::OnClickPlayButton);
    wire(shareButton, &EndGameViewController::OnClickShareButton);
    wire(homeButton, &EndGameViewController::OnClickHomeButton);
}

void EndGameViewController::OnShow() {
    FadeInCanvasGroup(mainCanvasGroup.Get(), 0.75f, 0.0f);
    if (platform::UiRect* top = topPanelTrans.Get()) {
        const glm::vec2 from = top->anchoredPosition;
        MoveRectTransform(top, from, glm::vec2(from.x, 0.0f), 0.5f);
    }
    if (platform::UiRect* result = resultPanelTrans.Get()) {
        const glm::vec2 from = result->anchoredPosition;
        MoveRectTransform(result, from, glm::vec2(0.0f, from.y), 0.5f);
    }
    if (platform::UiRect* bottom = bottonPanelTrans.Get()) {
        const glm::vec2 from = bottom->anchoredPosition;
        MoveRectTransform(bottom, from, glm::vec2(from.x, 0.0f), 0.5f);
    }
    ScaleRectTransform(mainButtonsPanelTrans.Get(), glm::vec2(0.0f), glm::vec2(1.0f), 0.5f);
    StartRoutine(CRRotateSunbrustImage());

    const IngameManager* ingame = IngameManager::Instance();
    const bool completed = ingame && ingame->GetIngameState() == IngameState::Ingame_CompleteLevel;
    SetShown(levelCompletedTextTrans, completed);
    SetShown(levelFailedTextTrans, !completed);
    SetShown(nextLevelButtonTrans, completed);
    SetShown(replayLevelButtonTrans, !completed);

    const CoinManager* wallet = Wallet();
    if (wallet && wallet->CollectedCoins() >= 1) {
        SetShown(collectedCoinsCanvasGroup, true);
        FadeInCanvasGroup(collectedCoinsCanvasGroup.Get(), 0.5f, 0.75f);
        const AdManager* ads = Ads();
        SetShown(doubleCoinButtonTrans, ads && ads->IsRewardedVideoAdReady());
        // A second copy of the turn: the sunburst spins twice as fast while there are coins to claim.
        StartRoutine(CRRotateSunbrustImage());
    } else {
        SetShown(collectedCoinsCanvasGroup, false);
    }

    // After a completed level the manager has already stored the next level's number.
    SetNumberText(currentLevelText, "Level: ", SavedProgress::SavedLevel());
}

void EndGameViewController::OnUpdate() {
    if (const CoinManager* wallet = Wallet()) {
        SetNumberText(totalCoinsText, "", wallet->TotalCoins());
        SetNumberText(collectedCoinsText, "", wallet->CollectedCoins());
    }
}

void EndGameViewController::OnClose() {
    if (platform::UiGroup* group = mainCanvasGroup.Get()) group->alpha = 0.0f;
    if (platform::UiGroup* group = collectedCoinsCanvasGroup.Get()) group->alpha = 0.0f;
    if (platform::UiRect* top = topPanelTrans.Get())
        top->anchoredPosition = glm::vec2(top->anchoredPosition.x, kTopPanelHiddenY);
    if (platform::UiRect* result = resultPanelTrans.Get())
        result->anchoredPosition = glm::vec2(kResultPanelHiddenX, result->anchoredPosition.y);
    if (platform::UiRect* bottom = bottonPanelTrans.Get())
        bottom->anchoredPosition = glm::vec2(bottom->anchoredPosition.x, kBottomPanelHiddenY);
    if (platform::UiRect* buttons = mainButtonsPanelTrans.Get()) buttons->localScale = glm::vec3(0.0f);
    Owner().SetActive(false);
}

void EndGameViewController::OnClickClaimButton() {
    PlayButtonSound();
    // CollectedCoins stays as it is: the next level start clears it. Hiding the panel takes the claim
    // and double buttons with it, so the same coins cannot be banked twice.
    if (CoinManager* wallet = Wallet()) wallet->IncreaseTotalCoins(wallet->CollectedCoins(), 0.25f);
    SetShown(collectedCoinsCanvasGroup, false);
}

void EndGameViewController::OnClickDoubleCoinButton() {
    PlayButtonSound();
    // A video watched to the end makes the advertising policy add the collected coins to themselves.
    if (AdManager* ads = Ads()) ads->ShowRewardedVideoAd();
    SetShown(doubleCoinButtonTrans, false);
}

void EndGameViewController::OnClickPlayButton() {
    PlayButtonSound();
    LoadScene("Ingame", 0.25f);
}

void EndGameViewController::OnClickHomeButton() {
    PlayButtonSound();
    LoadScene("Home", 0.25f);
}

void EndGameViewController::OnClickShareButton() {
    PlayButtonSound();
    if (ServicesManager* services = ServicesManager::Instance())
        if (ShareManager* share = services->GetShareManager()) share->ShareScreenshot();
}

platform::Routine EndGameViewController::CRRotateSunbrustImage() {
    while (Owner().ActiveInHierarchy()) {
        if (platform::UiRect* sunburst = sunbrustImageTrans.Get())
            sunburst->Owner().transform().Rotate(
                glm::vec3(0.0f, 0.0f, kSunburstDegreesPerSecond * platform::Time::DeltaTime()));
        co_await platform::WaitFrame{};
    }
}

}  // namespace Drovane
