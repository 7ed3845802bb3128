// The result screen: slides its panels in, tells completed from failed and banks the collected coins.
#include "views/EndGameViewController.h"

#include <string_view>

#include <glm/glm.hpp>

#include "core/IngameManager.h"
#include "core/SavedProgress.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"
#include "views/UiBuilders.h"

namespace Drovane {

namespace {

// Runs the result screen from the level's outcome and the coins collected in it. OnShow reads the
// game state once to choose the completed or failed set of elements, and opens the coin panel only
// when there is something to claim. From there the wallet holds the amounts: OnUpdate redraws both
// numbers from it each frame, and the claim and double buttons work on its collected coins.
// OnClose puts the panels back at their hidden places, which the next OnShow uses as starting
// points for its slides.
template <class T>
void SetShown(const platform::Ref<T>& element, bool shown) {
    if (T* e = element.Get()) e->Owner().SetActive(shown);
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
    WireButton(*this, claimButton, &EndGameViewController::OnClickClaimButton);
    WireButton(*this, doubleCoinButton, &EndGameViewController::OnClickDoubleCoinButton);
    // Next and replay share one handler, since both load the same scene; they differ only in which
    // of them OnShow makes visible.
    WireButton(*this, nextLevelButton, &EndGameViewController::OnClickPlayButton);
    WireButton(*this, replayLevelButton, &EndGameViewController::OnClickPlayButton);
    WireButton(*this, shareButton, &EndGameViewController::OnClickShareButton);
    WireButton(*this, homeButton, &EndGameViewController::OnClickHomeButton);
    WireButton(*this, characterButton, &EndGameViewController::OnClickCharacterButton);
}

void EndGameViewController::OnShow() {
    // The screen opens on the balance as it stands; only a change while it shows pops it.
    balance_.Reset();
    collectedCoins_.Reset();
    FadeInCanvasGroup(mainCanvasGroup.Get(), 0.75f, 0.0f);
    if (platform::UiRect* top = topPanelTrans.Get()) {
        // Each slide begins at the panel's current position, so it depends on OnClose having
        // parked the panel. The top and bottom panels keep their x and move to y 0.
        const glm::vec2 from = top->anchoredPosition;
        MoveRectTransform(top, from, glm::vec2(from.x, 0.0f), 0.5f);
    }
    if (platform::UiRect* result = resultPanelTrans.Get()) {
        // This panel comes in sideways: it keeps its y and moves to x 0.
        const glm::vec2 from = result->anchoredPosition;
        MoveRectTransform(result, from, glm::vec2(0.0f, from.y), 0.5f);
    }
    if (platform::UiRect* bottom = bottonPanelTrans.Get()) {
        const glm::vec2 from = bottom->anchoredPosition;
        MoveRectTransform(bottom, from, glm::vec2(from.x, 0.0f), 0.5f);
    }
    ScaleRectTransform(mainButtonsPanelTrans.Get(), glm::vec2(0.0f), glm::vec2(1.0f), 0.5f);
    // Started at each showing because the routine's loop ends once the view is inactive.
    StartRoutine(CRRotateSunbrustImage());

    const IngameManager* ingame = IngameManager::Instance();
    // Any state other than Ingame_CompleteLevel counts as failed, and so does a scene without an
    // IngameManager.
    const bool completed = ingame && ingame->GetIngameState() == IngameState::Ingame_CompleteLevel;
    SetShown(levelCompletedTextTrans, completed);
    SetShown(levelFailedTextTrans, !completed);
    SetShown(nextLevelButtonTrans, completed);
    SetShown(replayLevelButtonTrans, !completed);
    if (platform::UiRect* sunburst = sunbrustImageTrans.Get())
        if (auto* rays = sunburst->Owner().GetComponent<platform::UiImage>())
            rays->color = completed ? kSunburst : kSunburstFailed;

    const CoinManager* wallet = Wallet();
    // One coin is enough to open the panel; with zero, or without a wallet, there is nothing to
    // claim and it stays hidden.
    if (wallet && wallet->CollectedCoins() >= 1) {
        // An earlier claim or a showing without coins leaves this object inactive, so it is
        // switched on again before its fade starts.
        SetShown(collectedCoinsCanvasGroup, true);
        FadeInCanvasGroup(collectedCoinsCanvasGroup.Get(), 0.5f, 0.75f);
        const AdManager* ads = Ads();
        // Called with false as well, because the call also places the claim button: without a
        // ready video it sits at x 0.
        ShowDoubleCoinButton(ads && ads->IsRewardedVideoAdReady());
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
        // Both counters advance by the same frame time, so their pops keep the same pace.
        const float dt = platform::Time::DeltaTime();
        balance_.Write(totalCoinsText, "", wallet->TotalCoins(), dt);
        collectedCoins_.Write(collectedCoinsText, "", wallet->CollectedCoins(), dt);
    }
}

void EndGameViewController::OnClose() {
    if (platform::UiGroup* group = mainCanvasGroup.Get()) group->alpha = 0.0f;
    // Cleared separately from the main group because the coin panel has its own fade, which should
    // begin from invisible at the next showing.
    if (platform::UiGroup* group = collectedCoinsCanvasGroup.Get()) group->alpha = 0.0f;
    if (platform::UiRect* top = topPanelTrans.Get())
        top->anchoredPosition = glm::vec2(top->anchoredPosition.x, kTopPanelHiddenY);
    if (platform::UiRect* result = resultPanelTrans.Get())
        result->anchoredPosition = glm::vec2(kResultPanelHiddenX, result->anchoredPosition.y);
    if (platform::UiRect* bottom = bottonPanelTrans.Get())
        bottom->anchoredPosition = glm::vec2(bottom->anchoredPosition.x, kBottomPanelHiddenY);
    if (platform::UiRect* buttons = mainButtonsPanelTrans.Get()) buttons->localScale = glm::vec3(0.0f);
    // Deactivation comes last, after everything is parked. It also makes the condition of the
    // sunburst loops false, so they end.
    Owner().SetActive(false);
}

void EndGameViewController::OnClickClaimButton() {
    PlayButtonSound();
    // CollectedCoins stays as it is: the next level start clears it. Hiding the panel takes the claim
    // and double buttons with it, so the same coins cannot be banked twice.
    if (CoinManager* wallet = Wallet()) wallet->IncreaseTotalCoins(wallet->CollectedCoins(), 0.25f);
    // Hides the whole panel even without a wallet, in which case nothing is banked.
    SetShown(collectedCoinsCanvasGroup, false);
}

void EndGameViewController::OnClickDoubleCoinButton() {
    PlayButtonSound();
    // A video watched to the end makes the advertising policy add the collected coins to themselves.
    if (AdManager* ads = Ads()) ads->ShowRewardedVideoAd();
    // The offer is withdrawn at the click, without waiting for the video's outcome, and the claim
    // button moves back to x 0. Claiming stays possible and reads the amount at that moment: if 40
    // collected coins have become 80, a claim banks 80.
    ShowDoubleCoinButton(false);
}

// Keeps the double button's visibility and the claim button's x in step, so the claim button makes
// room only while there is a neighbour. Changing the visibility elsewhere would leave it off
// centre or overlapping.
void EndGameViewController::ShowDoubleCoinButton(bool shown) {
    SetShown(doubleCoinButtonTrans, shown);
    if (platform::UiButton* claim = claimButton.Get())
        if (auto* rect = claim->Owner().GetComponent<platform::UiRect>())
            rect->anchoredPosition.x = shown ? kClaimBesideDoubleX : 0.0f;
}

void EndGameViewController::OnClickPlayButton() {
    PlayButtonSound();
    LoadScene("Ingame", 0.25f);
}

void EndGameViewController::OnClickHomeButton() {
    PlayButtonSound();
    LoadScene("Home", 0.25f);
}

void EndGameViewController::OnClickCharacterButton() {
    PlayButtonSound();
    LoadScene("Character", 0.25f);
}

void EndGameViewController::OnClickShareButton() {
    PlayButtonSound();
    if (ServicesManager* services = ServicesManager::Instance())
        if (ShareManager* share = services->GetShareManager()) share->ShareScreenshot();
}

platform::Routine EndGameViewController::CRRotateSunbrustImage() {
    while (Owner().ActiveInHierarchy()) {
        // The turn is scaled by the frame time, so its speed does not depend on the frame rate: a
        // frame of 0.02 seconds turns it by a fiftieth of kSunburstDegreesPerSecond.
        if (platform::UiRect* sunburst = sunbrustImageTrans.Get())
            sunburst->Owner().transform().Rotate(
                glm::vec3(0.0f, 0.0f, kSunburstDegreesPerSecond * platform::Time::DeltaTime()));
        // Hands control back until the next frame; without it the loop would never let the frame
        // finish.
        co_await platform::WaitFrame{};
    }
}

}  // namespace Drovane
