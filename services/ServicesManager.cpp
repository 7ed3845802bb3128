// The services registry: the first one claims the app, later copies remove themselves.
#include "services/ServicesManager.h"

#include "services/AdManager.h"
#include "services/CharacterContainer.h"
#include "services/CoinManager.h"
#include "services/DailyRewardManager.h"
#include "services/LeaderboardManager.h"
#include "services/NotificationManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace Drovane {

// Gives the game one place to reach its long-lived services and forwards the in-game manager's
// calls to them. Getters resolve their handle at call time, and forwarders test the result, so a
// missing service turns a call into no action, or into false for the rewarded ad query. OnCreated
// settles which registry holds the app-wide instance.
SoundManager* ServicesManager::GetSoundManager() const { return soundManager.Get(); }

CoinManager* ServicesManager::GetCoinManager() const { return coinManager.Get(); }

ShareManager* ServicesManager::GetShareManager() const { return shareManager.Get(); }

CharacterContainer* ServicesManager::GetCharacterContainer() const { return characterContainer.Get(); }

AdManager* ServicesManager::GetAdManager() const { return adManager.Get(); }

DailyRewardManager* ServicesManager::GetDailyRewardManager() const { return dailyRewardManager.Get(); }

LeaderboardManager* ServicesManager::GetLeaderboardManager() const { return leaderboardManager.Get(); }

NotificationManager* ServicesManager::GetNotificationManager() const { return notificationManager.Get(); }

void ServicesManager::ResetCollectedCoins() {
    if (CoinManager* coins = GetCoinManager()) coins->SetCollectedCoins(0);
}

bool ServicesManager::IsRewardedVideoAdReady() const {
    const AdManager* ads = GetAdManager();
    // False covers both a missing ad service and an ad that is not ready; callers cannot tell them
    // apart.
    return ads && ads->IsRewardedVideoAdReady();
}

// The clip converts to a temporary pointer-to-const that shares ownership, so the caller's own
// pointer stays intact when SoundManager moves its argument into the player.
void ServicesManager::PlayMusic(const std::shared_ptr<platform::AudioClip>& clip, float fade) {
    if (SoundManager* sound = GetSoundManager()) sound->PlayMusic(clip, fade);
}

void ServicesManager::ResumeMusic(float fade) {
    if (SoundManager* sound = GetSoundManager()) sound->ResumeMusic(fade);
}

void ServicesManager::PauseMusic(float fade) {
    if (SoundManager* sound = GetSoundManager()) sound->PauseMusic(fade);
}

void ServicesManager::EndLevelMusic(float fade, bool completed) {
    SoundManager* sound = GetSoundManager();
    if (!sound) return;
    // The fade runs as a routine that is not awaited, so the level's closing sound does not wait
    // for the music to end.
    sound->StopMusic(fade);
    sound->PlaySound(completed ? SoundId::LevelCompleted : SoundId::LevelFailed);
}

void ServicesManager::SetPlayerLeaderboardData() {
    if (LeaderboardManager* board = GetLeaderboardManager()) board->SetPlayerLeaderboardData();
}

// Keep the claim as the last statement: in a losing copy, members must not be touched once it
// returns.
void ServicesManager::OnCreated() {
    // The loser's object is destroyed inside the claim, services and all. The winner never
    // gives Instance up: its handle simply reads as none once the app tears the engine down.
    ClaimInstance(this);
}

}  // namespace Drovane
