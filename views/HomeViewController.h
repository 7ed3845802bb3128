// The title screen of the home scene: level, balance, play, the reward and the folding settings column.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "views/BaseViewController.h"
#include "views/PoppingNumber.h"

namespace platform {
class UiRect;
class UiLabel;
class UiButton;
}  // namespace platform

namespace Drovane {

// Shown by the home scene when it starts and again when the reward or leaderboard screen closes.
// Every showing replays the entry animation and folds the settings column.
class HomeViewController : public platform::Behaviour<HomeViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiRect> topPanelTrans;           // top bar; slides down into place
    platform::Ref<platform::UiRect> bottomPanelTrans;        // bottom bar; slides up into place
    platform::Ref<platform::UiRect> gameNameTrans;           // the game's name; scales up
    platform::Ref<platform::UiRect> playButtonTrans;         // the play button; scales up
    platform::Ref<platform::UiRect> shareButtonTrans;        // settings column, left, first pair
    platform::Ref<platform::UiRect> soundButtonsTrans;       // holder of both sound looks; left, second pair
    platform::Ref<platform::UiRect> musicButtonsTrans;       // holder of both music looks; left, third pair
    platform::Ref<platform::UiRect> leaderboardButtonTrans;  // right, first pair
    platform::Ref<platform::UiRect> rateAppButtonTrans;      // right, second pair
    platform::Ref<platform::UiRect> removeAdsButtonTrans;    // right, third pair
    platform::Ref<platform::UiRect> soundOnButtonTrans;      // sound switch while sound plays
    platform::Ref<platform::UiRect> soundOffButtonTrans;     // sound switch while sound is off
    platform::Ref<platform::UiRect> musicOnButtonTrans;      // music switch while music plays
    platform::Ref<platform::UiRect> musicOffButtonTrans;     // music switch while music is off
    platform::Ref<platform::UiRect> warningSignTrans;        // attention mark on the reward button
    platform::Ref<platform::UiLabel> currentLevelText;       // "LEVEL: " and the saved level
    platform::Ref<platform::UiLabel> totalCoinsText;         // the coin balance
    // The buttons, each wired to its handler when the view is made.
    platform::Ref<platform::UiButton> playButton;
    platform::Ref<platform::UiButton> rewardButton;
    platform::Ref<platform::UiButton> characterButton;
    platform::Ref<platform::UiButton> settingButton;
    platform::Ref<platform::UiButton> shareButton;
    platform::Ref<platform::UiButton> soundOnButton;
    platform::Ref<platform::UiButton> soundOffButton;
    platform::Ref<platform::UiButton> musicOnButton;
    platform::Ref<platform::UiButton> musicOffButton;
    platform::Ref<platform::UiButton> leaderboardButton;
    platform::Ref<platform::UiButton> rateAppButton;
    platform::Ref<platform::UiButton> removeAdsButton;
    // Settings column state: 1 folded, -1 unfolded.
    int settingButtonTurn = 1;

    // Rest x of the left and right settings buttons while folded (off screen); 0 while unfolded.
    static constexpr float kLeftFoldedX = -200.0f;
    static constexpr float kRightFoldedX = 200.0f;
    // Rest y of the top and bottom bars while the view is closed.
    static constexpr float kTopPanelHiddenY = 200.0f;
    static constexpr float kBottomPanelHiddenY = -500.0f;
    // Seconds between the column's pairs, and of each button's move.
    static constexpr float kPairInterval = 0.08f;
    static constexpr float kSettingMoveTime = 0.5f;

    // Slides the bars in, scales up the name and play button, fills the labels and the switches.
    void OnShow() override;
    // Parks every element at its closed rest and deactivates the view.
    void OnClose() override;
    // Loads "Ingame" through "Loading" 0.25 s later.
    void OnClickPlayButton();
    // Loads the character shop through "Loading" 0.25 s later.
    void OnClickCharacterButton();
    // Shows the daily reward screen.
    void OnClickRewardButton();
    // Folds or unfolds the settings column in three pairs 0.08 s apart.
    void OnClickSettingButton();
    // Shares the last level's screenshot with the challenge text and the store link.
    void OnClickShareButton();
    // Turns sound on or off and swaps the switch's looks.
    void OnClickSoundButton();
    // Turns music on or off and swaps the switch's looks.
    void OnClickMusicButton();
    // Shows the leaderboard screen.
    void OnClickLeaderboardButton();
    // Opens the app's store page.
    void OnClickRateAppButton();
    // Only the click sound.
    void OnClickRemoveAdsButton();

    // Wires the buttons (click handlers are not copied by a clone, so every built view adds its own).
    void OnCreated() override;
    // Writes the balance every frame while shown.
    void OnUpdate() override;

private:
    PoppingNumber balance_;  // the coin balance, popping when it changes under the home screen
    platform::Routine CROnClickSettingButton();
    void ShowSwitchLooks();
};

}  // namespace Drovane
