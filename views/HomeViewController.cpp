// The home screen: entry animation, labels, sound and music switches, warning sign and the settings column.
#include "views/HomeViewController.h"

#include <string_view>

#include <glm/glm.hpp>

#include "core/SavedProgress.h"
#include "platform/Time.h"
#include "platform/os/Share.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"
#include "views/ViewManager.h"

namespace Drovane {

namespace {

// Runs the home screen from showing to closing. OnCreated binds the taps, OnShow animates the
// elements into place, and OnClose parks them at hidden rests so that the next showing has a
// distance to travel. In between, OnUpdate keeps the balance label current. The settings column
// hangs on settingButtonTurn, which OnShow resets and a settings tap negates before its routine
// reads it. Managers are looked up at the moment of use and checked for null, so an absent one
// just leaves its part out.
void SetShown(const platform::Ref<platform::UiRect>& element, bool shown) {
    if (platform::UiRect* e = element.Get()) e->Owner().SetActive(shown);
}

// Null when the services are absent, so callers test the result before using it.
SoundManager* Sound() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetSoundManager() : nullptr;
}

// Moves `element` from where it is to `x`, keeping its y.
void MoveToX(BaseViewController& view, const platform::Ref<platform::UiRect>& element, float x, float time) {
    platform::UiRect* e = element.Get();
    if (!e) return;
    // Starting from the present position lets a button caught halfway through a slide turn back
    // from where it is instead of jumping to a rest position.
    const glm::vec2 from = e->anchoredPosition;
    view.MoveRectTransform(e, from, glm::vec2(x, from.y), time);
}

void PlaceX(const platform::Ref<platform::UiRect>& element, float x) {
    if (platform::UiRect* e = element.Get()) e->anchoredPosition = glm::vec2(x, e->anchoredPosition.y);
}

}  // namespace

void HomeViewController::OnCreated() {
    WireButton(*this, playButton, &HomeViewController::OnClickPlayButton);
    WireButton(*this, rewardButton, &HomeViewController::OnClickRewardButton);
    WireButton(*this, characterButton, &HomeViewController::OnClickCharacterButton);
    WireButton(*this, settingButton, &HomeViewController::OnClickSettingButton);
    WireButton(*this, shareButton, &HomeViewController::OnClickShareButton);
    // Both looks of a switch share one handler: it toggles the setting, and ShowSwitchLooks then
    // decides which look stays visible. The music pair below works the same way.
    WireButton(*this, soundOnButton, &HomeViewController::OnClickSoundButton);
    WireButton(*this, soundOffButton, &HomeViewController::OnClickSoundButton);
    WireButton(*this, musicOnButton, &HomeViewController::OnClickMusicButton);
    WireButton(*this, musicOffButton, &HomeViewController::OnClickMusicButton);
    WireButton(*this, leaderboardButton, &HomeViewController::OnClickLeaderboardButton);
    WireButton(*this, rateAppButton, &HomeViewController::OnClickRateAppButton);
    WireButton(*this, removeAdsButton, &HomeViewController::OnClickRemoveAdsButton);
}

void HomeViewController::OnShow() {
    // The screen opens on the balance as it stands; only a change while it shows pops it.
    balance_.Reset();
    if (platform::UiRect* top = topPanelTrans.Get()) {
        // The start is wherever the bar stands. After OnClose that is kTopPanelHiddenY, so the bar
        // travels from y 200 to 0 in half a second with its x unchanged.
        const glm::vec2 from = top->anchoredPosition;
        MoveRectTransform(top, from, glm::vec2(from.x, 0.0f), 0.5f);
    }
    if (platform::UiRect* bottom = bottomPanelTrans.Get()) {
        const glm::vec2 from = bottom->anchoredPosition;
        MoveRectTransform(bottom, from, glm::vec2(from.x, 0.0f), 0.75f);
    }
    // Unlike the bars, these two are given an explicit start of zero, so they grow from nothing
    // whatever scale they had before.
    ScaleRectTransform(gameNameTrans.Get(), glm::vec2(0.0f), glm::vec2(1.0f), 1.0f);
    ScaleRectTransform(playButtonTrans.Get(), glm::vec2(0.0f), glm::vec2(1.0f), 0.5f);
    // Must agree with the folded positions set by OnClose. The next tap then turns 1 into -1 and
    // unfolds; a leftover -1 would make that tap fold a column that is already folded.
    settingButtonTurn = 1;
    SetNumberText(currentLevelText, "LEVEL: ", SavedProgress::SavedLevel());
    ShowSwitchLooks();

    // Something to collect: a rewarded video ready to pay, or the day's reward due.
    bool warn = false;
    if (ServicesManager* services = ServicesManager::Instance()) {
        const AdManager* ads = services->GetAdManager();
        if (ads && ads->IsRewardedVideoAdReady())
            warn = true;
        else if (DailyRewardManager* reward = services->GetDailyRewardManager())
            warn = reward->TimeRemainsTillNextReward() == 0;
    }
    // Called for false too, which clears a sign left over from an earlier showing.
    SetShown(warningSignTrans, warn);
}

void HomeViewController::OnUpdate() {
    if (ServicesManager* services = ServicesManager::Instance())
        if (const CoinManager* wallet = services->GetCoinManager())
            balance_.Write(totalCoinsText, "", wallet->TotalCoins(), platform::Time::DeltaTime());
}

void HomeViewController::OnClose() {
    // Positions and scales are set at once here, without a move, because the view is deactivated
    // at the end of this method.
    PlaceY(topPanelTrans, kTopPanelHiddenY);
    PlaceY(bottomPanelTrans, kBottomPanelHiddenY);
    if (platform::UiRect* name = gameNameTrans.Get()) name->localScale = glm::vec3(0.0f);
    if (platform::UiRect* play = playButtonTrans.Get()) play->localScale = glm::vec3(0.0f);
    for (const auto* left : {&shareButtonTrans, &soundButtonsTrans, &musicButtonsTrans}) PlaceX(*left, kLeftFoldedX);
    for (const auto* right : {&leaderboardButtonTrans, &rateAppButtonTrans, &removeAdsButtonTrans})
        PlaceX(*right, kRightFoldedX);
    Owner().SetActive(false);
}

// Each pair receives opposite flags, so one look of a switch is active and the other is not.
// Without a sound manager both flags are false and the "on" looks show.
void HomeViewController::ShowSwitchLooks() {
    const SoundManager* sound = Sound();
    const bool soundOff = sound && sound->IsSoundOff();
    const bool musicOff = sound && sound->IsMusicOff();
    SetShown(soundOnButtonTrans, !soundOff);
    SetShown(soundOffButtonTrans, soundOff);
    SetShown(musicOnButtonTrans, !musicOff);
    SetShown(musicOffButtonTrans, musicOff);
}

void HomeViewController::OnClickPlayButton() {
    PlayButtonSound();
    LoadScene("Ingame", 0.25f);
}

void HomeViewController::OnClickCharacterButton() {
    PlayButtonSound();
    LoadScene("Character", 0.25f);
}

void HomeViewController::OnClickRewardButton() {
    PlayButtonSound();
    if (ViewManager* views = ViewManager::Instance()) views->OnShowView(DAILY_REWARD_VIEW);
}

void HomeViewController::OnClickLeaderboardButton() {
    PlayButtonSound();
    if (ViewManager* views = ViewManager::Instance()) views->OnShowView(LEADERBOARD_VIEW);
}

void HomeViewController::OnClickSettingButton() {
    // Flipped before the routine starts, since the routine takes its direction from this value.
    settingButtonTurn = -settingButtonTurn;
    PlayButtonSound();
    StartRoutine(CROnClickSettingButton());
}

platform::Routine HomeViewController::CROnClickSettingButton() {
    // The direction is read once: a second tap meanwhile starts a routine of its own the other way.
    const bool unfold = settingButtonTurn == -1;
    const float left = unfold ? 0.0f : kLeftFoldedX;
    const float right = unfold ? 0.0f : kRightFoldedX;
    // Each row is one step of the animation, left button first, then right. The entries point at
    // the view's own handles.
    const platform::Ref<platform::UiRect>* pairs[3][2] = {{&shareButtonTrans, &leaderboardButtonTrans},
                                                          {&soundButtonsTrans, &rateAppButtonTrans},
                                                          {&musicButtonsTrans, &removeAdsButtonTrans}};
    for (int i = 0; i < 3; ++i) {
        // No wait before the first pair, so the pairs start at about 0, 0.08 and 0.16 s, and the
        // last one settles near 0.66 s.
        if (i > 0) co_await platform::WaitSeconds(kPairInterval);
        MoveToX(*this, *pairs[i][0], left, kSettingMoveTime);
        MoveToX(*this, *pairs[i][1], right, kSettingMoveTime);
    }
}

void HomeViewController::OnClickShareButton() {
    PlayButtonSound();
    if (ServicesManager* services = ServicesManager::Instance())
        if (ShareManager* share = services->GetShareManager()) share->ShareScreenshot();
}

void HomeViewController::OnClickSoundButton() {
    // The click is requested before the toggle, while the old setting still applies.
    PlayButtonSound();
    if (SoundManager* sound = Sound()) sound->ToggleSound();
    ShowSwitchLooks();
}

void HomeViewController::OnClickMusicButton() {
    PlayButtonSound();
    if (SoundManager* sound = Sound()) sound->ToggleMusic();
    // Reads the state back from the manager, so the looks follow the actual setting.
    ShowSwitchLooks();
}

void HomeViewController::OnClickRateAppButton() {
    PlayButtonSound();
    if (ServicesManager* services = ServicesManager::Instance())
        if (const ShareManager* share = services->GetShareManager()) platform::Share::OpenUrl(share->AppUrl());
}

void HomeViewController::OnClickRemoveAdsButton() { PlayButtonSound(); }

}  // namespace Drovane
