// The second-chance screen after a death: a shrinking bar with a countdown and a pulsing revive button.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "views/BaseViewController.h"

namespace platform {
class UiRect;
class UiImage;
class UiLabel;
class UiGroup;
class UiButton;
}  // namespace platform

namespace Drovane {

// Lives from OnShow until the bar empties or the close button is pressed (game over) or a paid
// revive returns play to the in-game screen; closing it ends its routines and so the pending game over.
class ReviveViewController : public platform::Behaviour<ReviveViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiGroup> canvasGroup;       // the whole view; faded in
    platform::Ref<platform::UiRect> reviveButtonTrans;  // the revive button; pulses
    platform::Ref<platform::UiImage> reviveSlider;      // fill shrinks from 1 to 0 over the wait time
    platform::Ref<platform::UiLabel> countDownText;     // seconds left
    platform::Ref<platform::UiButton> reviveButton;     // wired to OnClickReviveButton
    platform::Ref<platform::UiButton> closeButton;      // wired to OnClickCloseButton

    // Fades the view in and starts the pulse, the bar and the countdown.
    void OnShow() override;
    // Alpha 0, bar full, button at scale 1, view deactivated.
    void OnClose() override;
    // Plays the button sound and asks the advertising policy for a rewarded video.
    void OnClickReviveButton();
    // Plays the button sound and gives the level up.
    void OnClickCloseButton();

    // Wires the buttons (click handlers are not copied by a clone, so every built view adds its own).
    void OnCreated() override;

private:
    platform::Routine CRScaleReviveButton();
    platform::Routine CRFillOutReviveSlider(float delay);
    platform::Routine CRCountDownText(float delay);
};

}  // namespace Drovane
