// The shop screen of the character scene: balance, and select or unlock for the character in front.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "views/BaseViewController.h"
#include "views/PoppingNumber.h"

namespace platform {
class UiRect;
class UiLabel;
class UiGroup;
class UiButton;
}  // namespace platform

namespace Drovane {

class CharacterInforController;

// Shown by the carousel when the character scene starts; selecting or closing returns Home through
// "Loading". Whether the unlock button can be pressed is judged when a character comes to the front
// (and after an unlock), against the balance less the purchases still counting down.
class CharacterViewController : public platform::Behaviour<CharacterViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiGroup> canvasGroup;      // the whole view; faded in
    platform::Ref<platform::UiRect> topPanelTrans;     // top bar; slides down into place
    platform::Ref<platform::UiRect> bottomPanelTrans;  // bottom bar; slides up into place
    platform::Ref<platform::UiButton> selectButton;    // shown for an owned character
    platform::Ref<platform::UiButton> unlockButton;    // shown for a locked one; pressable when affordable
    platform::Ref<platform::UiButton> closeButton;     // back Home, keeping the selection
    platform::Ref<platform::UiLabel> totalCoinsText;   // the coin balance
    platform::Ref<platform::UiLabel> charPriceText;    // price of the locked character in front
    platform::Ref<platform::UiLabel> charNameText;     // name of the character in front

    // The character in front, as the carousel reported it last.
    platform::Ref<CharacterInforController> currentCharacterInforController;

    // Rest y of the top and bottom bars while the view is closed.
    static constexpr float kTopPanelHiddenY = 150.0f;
    static constexpr float kBottomPanelHiddenY = -500.0f;

    // Fades the view in and slides both bars into place.
    void OnShow() override;
    // Clears the group alpha, parks the bars at their rest and deactivates the view.
    void OnClose() override;
    // Remembers the character in front and shows select, or unlock with its price.
    void UpdateCharacterInfor(CharacterInforController* characterInfor);
    // Buys the character in front, then shows it as owned.
    void OnClickUnlockButton();
    // Stores the character in front as the selection and goes Home.
    void OnClickSelectButton();
    // Goes Home; the selection stays as it was.
    void OnClickCloseButton();

    // Wires the buttons and listens to the carousel for the character in front.
    void OnCreated() override;
    // Stops listening.
    void OnDestroyed() override;
    // Writes the balance every frame while shown.
    void OnUpdate() override;

private:
    PoppingNumber balance_;  // the coin balance, popping as a purchase counts down
    platform::EventToken frontToken_;
};

}  // namespace Drovane
