// The daily reward screen: the cycle's days with their claimed marks, the claim or the countdown, free coins.
#pragma once

#include <vector>

#include <glm/glm.hpp>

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

class DailyRewardItemController;
class DailyRewardManager;

// Opened from the home screen and returning to it. The day items are built on the first showing and
// kept for the app's life; their marks follow the stored claims, and the schedule's restart of a
// finished cycle clears them at that very step, whether or not the screen is shown.
class DailyRewardViewController : public platform::Behaviour<DailyRewardViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiGroup> canvasGroup;                // the whole view; faded in
    platform::Ref<platform::UiRect> dailyrewardItemsPanelTrans;  // receives the day items
    platform::Ref<platform::UiRect> countingPanelTrans;          // the countdown, while no reward is due
    platform::Ref<platform::UiRect> claimButtonTrans;            // the claim button, while a reward is due
    platform::Ref<platform::UiButton> claimButton;               // wired to OnClickClaimButton
    platform::Ref<platform::UiButton>
        freeCoinsButton;                              // wired to OnClickFreeCoinsButton; usable only with a video ready
    platform::Ref<platform::UiButton> closeButton;    // wired to OnClickCloseButton
    platform::Ref<platform::UiLabel> totalCoinsText;  // the coin balance
    platform::Ref<platform::UiLabel> rewardCoinText;  // the coins of the next reward
    platform::Ref<platform::UiLabel> nextRewardTimeText;               // the time until the next reward
    platform::Ref<DailyRewardItemController> dailyRewardItemTemplate;  // one day, kept inactive below the view

    // The built items in cycle order; empty until the first showing.
    std::vector<platform::Ref<DailyRewardItemController>> listDailyRewardItemController;

    // The item grid: columns, one item's size and the gap between items, in canvas units.
    static constexpr int kItemColumns = 3;
    static constexpr glm::vec2 kItemSize{290.0f, 270.0f};
    static constexpr float kItemGap = 25.0f;
    // Where item `index` of `count` sits in the items container (centred rows of kItemColumns, the
    // last row centred on its own).
    static glm::vec2 ItemPosition(int index, int count);

    // Fades in, builds the items on the first showing, refreshes the marks, the reward label and
    // whether the free-coins button can be pressed.
    void OnShow() override;
    // Clears the group alpha and deactivates the view.
    void OnClose() override;
    // Shows or hides the claimed mark of every item, in cycle order.
    void UpdateClaimedPanelOfAllItems();
    // Pays the day's coins through the wallet's counter, records the claim, relabels, refreshes the marks.
    void OnClickClaimButton();
    // Asks for a rewarded video that pays free coins; the button stays off until the next showing.
    void OnClickFreeCoinsButton();
    // Returns to the home screen.
    void OnClickCloseButton();

    // Wires the buttons and listens for the schedule's cycle restart.
    void OnCreated() override;
    // Stops listening to the schedule.
    void OnDestroyed() override;
    // The claim button or the countdown, and the balance, every frame while shown.
    void OnUpdate() override;

private:
    PoppingNumber balance_;  // the coin balance, popping as a claimed reward counts in
    void BuildItems();
    void ListenForCycleRestart();

    platform::Ref<DailyRewardManager> listenedSchedule_;
    platform::EventToken cycleRestartToken_;
    int shownSeconds_ = -1;
};

}  // namespace Drovane
