// The registry of the long-lived services: one object that survives every scene and holds them all.
#pragma once

#include "core/LevelServices.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Singleton.h"

namespace Drovane {

class SoundManager;
class CoinManager;
class ShareManager;
class CharacterContainer;
class AdManager;
class DailyRewardManager;
class LeaderboardManager;
class NotificationManager;

// App singleton: the first registry wins and survives scene loads; a later copy destroys its own
// object (and the services on it) when it is created. Services live on its object or below it.
// Implements LevelServices, through which the in-game manager reaches coins, ads, music and the leaderboard.
class ServicesManager : public platform::Behaviour<ServicesManager, LevelServices>,
                        public platform::AppSingleton<ServicesManager> {
public:
    // Authored references to the service components, in the registry's order.
    platform::Ref<SoundManager> soundManager;
    platform::Ref<CoinManager> coinManager;
    platform::Ref<ShareManager> shareManager;
    platform::Ref<CharacterContainer> characterContainer;
    platform::Ref<AdManager> adManager;
    platform::Ref<DailyRewardManager> dailyRewardManager;
    platform::Ref<LeaderboardManager> leaderboardManager;
    platform::Ref<NotificationManager> notificationManager;

    // The sound and music service, or nullptr when none is set.
    SoundManager* GetSoundManager() const;
    // The coin wallet, or nullptr when none is set.
    CoinManager* GetCoinManager() const;
    // The sharing service, or nullptr when none is set.
    ShareManager* GetShareManager() const;
    // The character roster, or nullptr when none is set.
    CharacterContainer* GetCharacterContainer() const;
    // The advertising policy, or nullptr when none is set.
    AdManager* GetAdManager() const;
    // The daily reward schedule, or nullptr when none is set.
    DailyRewardManager* GetDailyRewardManager() const;
    // The leaderboard client, or nullptr when none is set.
    LeaderboardManager* GetLeaderboardManager() const;
    // The reminders while the player is away, or nullptr when none is set.
    NotificationManager* GetNotificationManager() const;

    void ResetCollectedCoins() override;
    bool IsRewardedVideoAdReady() const override;
    void PlayMusic(const std::shared_ptr<platform::AudioClip>& clip, float fade) override;
    void ResumeMusic(float fade) override;
    void PauseMusic(float fade) override;
    void EndLevelMusic(float fade, bool completed) override;
    void SetPlayerLeaderboardData() override;

    // Claims the registry or, losing to an older one, destroys this object at once.
    void OnCreated() override;
};

}  // namespace Drovane
