// The result screen of a level: completed or failed caption, level, coin balance, claim and onward buttons.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "views/BaseViewController.h"
#include "views/PoppingNumber.h"

namespace platform {
class UiRect;
class UiLabel;
class UiGroup;
class UiButton;
}  // namespace platform

namespace Drovane {

// Shown once per level end in the play scene. The collected coins reach the stored balance only
// through the claim button here (or doubled first by a rewarded video); they are lost otherwise.
class EndGameViewController : public platform::Behaviour<EndGameViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiGroup> mainCanvasGroup;            // the whole view; faded in
    platform::Ref<platform::UiGroup> collectedCoinsCanvasGroup;  // collected-coins panel with claim and double
    platform::Ref<platform::UiRect> topPanelTrans;               // top bar; slides down into place
    platform::Ref<platform::UiRect> resultPanelTrans;            // result panel; slides in from the left
    platform::Ref<platform::UiRect> mainButtonsPanelTrans;       // main buttons; scale up from nothing
    platform::Ref<platform::UiRect> bottonPanelTrans;            // bottom bar; slides up into place
    platform::Ref<platform::UiRect> levelCompletedTextTrans;     // caption after a completed level
    platform::Ref<platform::UiRect> levelFailedTextTrans;        // caption after a failed level
    platform::Ref<platform::UiRect> nextLevelButtonTrans;        // play button after a completed level
    platform::Ref<platform::UiRect> replayLevelButtonTrans;      // play button after a failed level
    platform::Ref<platform::UiRect> doubleCoinButtonTrans;       // shown only while a rewarded video is ready
    platform::Ref<platform::UiRect> sunbrustImageTrans;          // turns continuously while shown
    platform::Ref<platform::UiLabel> currentLevelText;           // "Level: " and the saved level
    platform::Ref<platform::UiLabel> totalCoinsText;             // the coin balance
    platform::Ref<platform::UiLabel> collectedCoinsText;         // the coins collected in this level
    platform::Ref<platform::UiButton> claimButton;               // wired to OnClickClaimButton
    platform::Ref<platform::UiButton> doubleCoinButton;          // wired to OnClickDoubleCoinButton
    platform::Ref<platform::UiButton> nextLevelButton;           // wired to OnClickPlayButton
    platform::Ref<platform::UiButton> replayLevelButton;         // wired to OnClickPlayButton
    platform::Ref<platform::UiButton> shareButton;               // wired to OnClickShareButton
    platform::Ref<platform::UiButton> homeButton;                // wired to OnClickHomeButton
    platform::Ref<platform::UiButton> characterButton;           // wired to OnClickCharacterButton

    // Off-screen rest positions of the sliding panels while the view is closed.
    static constexpr float kTopPanelHiddenY = 300.0f;
    static constexpr float kResultPanelHiddenX = -1100.0f;
    static constexpr float kBottomPanelHiddenY = -500.0f;
    // The claim button's x beside the double-coins button; alone, it sits in the middle of the panel.
    static constexpr float kClaimBesideDoubleX = -200.0f;
    // Degrees per second one copy of the sunburst routine turns the image.
    static constexpr float kSunburstDegreesPerSecond = 75.0f;

    // Fades and slides the view in, picks the caption and play button, shows the collected coins.
    void OnShow() override;
    // Hides every group, parks the panels off screen and deactivates the view.
    void OnClose() override;
    // Banks the collected coins into the balance after 0.25 s and hides the collected-coins panel.
    void OnClickClaimButton();
    // Asks for a rewarded video, which doubles the collected coins when watched; hides its button.
    void OnClickDoubleCoinButton();
    // Plays the saved level: the next one after a completed level, the same after a failed one.
    void OnClickPlayButton();
    // Goes back to the home scene.
    void OnClickHomeButton();
    // Opens the character shop.
    void OnClickCharacterButton();
    // Shares the screenshot of the level's end with the challenge text and the store link.
    void OnClickShareButton();

    // Wires the buttons (click handlers are not copied by a clone, so every built view adds its own).
    void OnCreated() override;
    // Writes the balance and the collected coins every frame while shown.
    void OnUpdate() override;

private:
    PoppingNumber balance_;         // the coin balance, popping as a claim counts in
    PoppingNumber collectedCoins_;  // the level's coins, popping when a video doubles them
    platform::Routine CRRotateSunbrustImage();
    // Shows or hides the double-coins button and moves the claim button beside it or to the middle.
    void ShowDoubleCoinButton(bool shown);
};

}  // namespace Drovane
