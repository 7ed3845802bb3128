// The shop screen: select or unlock with the price, the balance, and the way back Home.
#include "views/CharacterViewController.h"

#include <glm/glm.hpp>

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "presentation/CharacterManager.h"
#include "services/CharacterContainer.h"
#include "services/CharacterInforController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

namespace Drovane {

namespace {

// Keeps one piece of state, the character last reported in front. The carousel's event reaches
// UpdateCharacterInfor, which stores that character and chooses between the select and unlock
// buttons; the click handlers then act on the stored one. Showing slides the bars to y 0 and
// closing parks them outside again, ready for the next slide. The services and the wallet may be
// absent, so their users check for null.
CoinManager* Wallet() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetCoinManager() : nullptr;
}

void SetShown(const platform::Ref<platform::UiButton>& button, bool shown) {
    if (platform::UiButton* b = button.Get()) b->Owner().SetActive(shown);
}

}  // namespace

void CharacterViewController::OnCreated() {
    WireButton(*this, unlockButton, &CharacterViewController::OnClickUnlockButton);
    WireButton(*this, selectButton, &CharacterViewController::OnClickSelectButton);
    WireButton(*this, closeButton, &CharacterViewController::OnClickCloseButton);
    // The callback holds a handle and looks the view up at each call, so an event that finds the
    // view gone does nothing.
    platform::Ref<CharacterViewController> self(this);
    frontToken_ =
        CharacterManager::FrontCharacterChanged(Owner().GetEngine()).Subscribe([self](CharacterInforController* c) {
            if (CharacterViewController* view = self.Get()) view->UpdateCharacterInfor(c);
        });
}

void CharacterViewController::OnDestroyed() {
    CharacterManager::FrontCharacterChanged(Owner().GetEngine()).Unsubscribe(frontToken_);
}

void CharacterViewController::OnShow() {
    // The screen opens on the balance as it stands; only a change while it shows pops it.
    balance_.Reset();
    FadeInCanvasGroup(canvasGroup.Get(), 0.75f, 0.0f);
    for (const auto* bar : {&topPanelTrans, &bottomPanelTrans})
        if (platform::UiRect* e = bar->Get()) {
            // The slide starts wherever the bar now sits and changes only y: from 150 to 0 for the
            // top bar, from -500 to 0 for the bottom one.
            const glm::vec2 from = e->anchoredPosition;
            MoveRectTransform(e, from, glm::vec2(from.x, 0.0f), 0.5f);
        }
}

void CharacterViewController::OnUpdate() {
    if (const CoinManager* wallet = Wallet())
        balance_.Write(totalCoinsText, "", wallet->TotalCoins(), platform::Time::DeltaTime());
}

void CharacterViewController::OnClose() {
    if (platform::UiGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    PlaceY(topPanelTrans, kTopPanelHiddenY);
    PlaceY(bottomPanelTrans, kBottomPanelHiddenY);
    Owner().SetActive(false);
}

void CharacterViewController::UpdateCharacterInfor(CharacterInforController* characterInfor) {
    // Stored before the null check, so a null report also drops the previous character and the
    // click handlers have nothing to act on.
    currentCharacterInforController = platform::Ref<CharacterInforController>(characterInfor);
    if (!characterInfor) return;
    if (platform::UiLabel* name = charNameText.Get()) name->SetText(characterInfor->characterName);
    if (characterInfor->IsUnlocked()) {
        SetShown(unlockButton, false);
        SetShown(selectButton, true);
        return;
    }
    SetShown(selectButton, false);
    SetShown(unlockButton, true);
    SetNumberText(charPriceText, "", characterInfor->CharacterPrice());
    // A purchase made a moment ago is still counting down: its price is already spent.
    const CoinManager* wallet = Wallet();
    // With 500 coins and a purchase of 300 still counting down, 200 are spendable, so a price of
    // 250 leaves the button off. Without a wallet it is off too.
    const bool affordable = wallet && wallet->SpendableTotalCoins() >= characterInfor->CharacterPrice();
    if (platform::UiButton* unlock = unlockButton.Get()) unlock->SetInteractable(affordable);
}

void CharacterViewController::OnClickUnlockButton() {
    CharacterInforController* front = currentCharacterInforController.Get();
    if (!front) return;
    front->Unlock();
    // Reads the lock state again rather than assuming success: select replaces unlock only if the
    // character now reports itself unlocked.
    UpdateCharacterInfor(front);
}

void CharacterViewController::OnClickSelectButton() {
    PlayButtonSound();
    // The choice is stored before the scene change is requested. If the character or a service is
    // absent, Home still loads and nothing is stored.
    if (const CharacterInforController* front = currentCharacterInforController.Get())
        if (ServicesManager* services = ServicesManager::Instance())
            if (CharacterContainer* roster = services->GetCharacterContainer())
                roster->SetSelectedCharacterIndex(front->SequenceNumber());
    LoadScene("Home", 0.25f);
}

void CharacterViewController::OnClickCloseButton() {
    PlayButtonSound();
    LoadScene("Home", 0.25f);
}

}  // namespace Drovane
