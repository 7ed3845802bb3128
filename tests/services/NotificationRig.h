// A services object carrying the reward schedule and the reminders, on a clock, a store and a
// notification service of the test's own.
#pragma once

#include <memory>

#include "core/PlayerPrefsKeys.h"
#include "platform/notify/Notifications.h"
#include "platform/os/LocalClock.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "services/DailyRewardManager.h"
#include "services/NotificationManager.h"
#include "services/ServicesManager.h"

namespace Drovane::notify_test {

// The clock reads Saturday 7 March 2026, 09:05:12 local time until a test moves it.
class NotificationRig {
public:
    explicit NotificationRig(platform::INotificationBackend& backend) : clock(kStart) {
        platform::PlayerPrefs::Install(&store);
        platform::LocalClock::Install(&clock);
        platform::Notifications::Install(&backend);
        engine = std::make_unique<platform::Engine>();
        platform::GameObject* root = engine->CreateObject("Services");
        auto* registry = root->AddComponent<ServicesManager>();
        registry->dailyRewardManager = root->AddComponent<DailyRewardManager>([](DailyRewardManager& d) {
            d.dailyRewardConfigurations = {{DayType::DAY_1, 10}, {DayType::DAY_2, 20}};
        });
        manager = root->AddComponent<NotificationManager>();
        registry->notificationManager = manager;
    }
    ~NotificationRig() {
        engine.reset();
        platform::Notifications::Install(nullptr);
        platform::LocalClock::Install(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }
    NotificationRig(const NotificationRig&) = delete;
    NotificationRig& operator=(const NotificationRig&) = delete;

    // Runs the first frame, where the channels are registered.
    void Start() { engine->Tick(1.0f / 60.0f); }
    // The app goes to the background and comes back.
    void Pause() { engine->SetPaused(true); }
    void Resume() { engine->SetPaused(false); }
    // Stores the latest reward claim as made `seconds` before the clock's reading (negative: after it).
    void ClaimedSecondsAgo(double seconds) {
        platform::PlayerPrefs::SetString(PlayerPrefsKeys::PPK_SAVED_DAY_TIME_OF_LATEST_REWARD,
                                         DailyRewardManager::FormatClaimTime(clock.Now().Plus(-seconds)));
        platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, 1);
    }

    static constexpr platform::LocalDateTime kStart{2026, 3, 7, 9, 5, 12, 0};

    platform::MemoryProgressStore store;
    platform::FixedLocalClock clock;
    std::unique_ptr<platform::Engine> engine;
    NotificationManager* manager = nullptr;
};

}  // namespace Drovane::notify_test
