// The services object as the scenes build it: every sound slot carries the effect made for it, and the
// daily reward schedule sits in the registry with the designer's cycle and outlives later copies.
#include "content/ServicesContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/notify/Notifications.h"
#include "platform/notify/RecordingNotificationBackend.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "services/DailyRewardManager.h"
#include "services/NotificationManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace Drovane {
namespace {

using ClipAccessor = const std::shared_ptr<platform::AudioClip>& (SoundManager::*)() const;

struct SlotCase {
    ClipAccessor accessor;
    const char* effect;
};

// The clips are filled by index from one list of names, so a slot list out of step with the named
// accessors would play, say, the unlock jingle on a carousel tick; each accessor must see its own.
TEST(ServicesContentTest, EachNamedSoundSlotHoldsTheEffectMadeForIt) {
    const LoadResult<GameData> data = GameData::Load();
    ASSERT_TRUE(data.Ok()) << data.Error();
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        BuildServicesObject(engine, data.Value());
        ServicesManager* services = ServicesManager::Instance();
        ASSERT_NE(services, nullptr);
        const SoundManager* sound = services->GetSoundManager();
        ASSERT_NE(sound, nullptr);
        const SlotCase slots[] = {
            {&SoundManager::Button, "button"},
            {&SoundManager::CollectCoinItem, "collectCoinItem"},
            {&SoundManager::EnableMagnetMode, "enableMagnetMode"},
            {&SoundManager::BulletExplode, "bulletExplode"},
            {&SoundManager::WallExplode, "wallExplode"},
            {&SoundManager::PlayerJumped, "playerJumped"},
            {&SoundManager::PlayerFalled, "playerFalled"},
            {&SoundManager::PlayerExploded, "playerExploded"},
            {&SoundManager::PlayerBurned, "playerBurned"},
            {&SoundManager::PlayerFreezed, "playerFreezed"},
            {&SoundManager::LevelCompleted, "levelCompleted"},
            {&SoundManager::LevelFailed, "levelFailed"},
            {&SoundManager::Rewarded, "rewarded"},
            {&SoundManager::Tick, "tick"},
            {&SoundManager::Unlock, "unlock"},
        };
        for (const SlotCase& slot : slots) {
            SCOPED_TRACE(slot.effect);
            const std::shared_ptr<platform::AudioClip>& clip = (sound->*slot.accessor)();
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->Name(), slot.effect);
        }
    }
    platform::PlayerPrefs::Install(nullptr);
}

TEST(ServicesContentTest, TheRegistryCarriesTheDesignersRewardCycleAcrossSceneLoads) {
    // The minimal data set's two-day cycle, so the days cannot be the shipped ones by chance.
    const LoadResult<GameData> loaded =
        GameData::Load(std::filesystem::path(KOMBRIX_FIXTURES_DIR) / "data" / "minimal");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameData& data = loaded.Value();
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        engine.RegisterScene("Next", [&data](platform::Engine& e) { BuildServicesObject(e, data); });
        BuildServicesObject(engine, data);
        ServicesManager* registry = ServicesManager::Instance();
        ASSERT_NE(registry, nullptr);
        DailyRewardManager* schedule = registry->GetDailyRewardManager();
        ASSERT_NE(schedule, nullptr);
        ASSERT_EQ(schedule->DailyRewardConfigurations().size(), 2u);
        EXPECT_EQ(schedule->DailyRewardConfigurations()[0].DayType(), DAY_1);
        EXPECT_EQ(schedule->DailyRewardConfigurations()[0].CoinAmount(), 5);
        EXPECT_EQ(schedule->DailyRewardConfigurations()[1].DayType(), DAY_2);
        EXPECT_EQ(schedule->DailyRewardConfigurations()[1].CoinAmount(), 0);
        EXPECT_EQ(schedule->GetCoinAmountOfCurrentDailyReward(), 5);

        engine.Tick(1.0f / 64.0f);
        EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_SAVED_DAILY_REWARD_CONFIGURATION_INDEX, -1), 0);
        EXPECT_EQ(store.GetInt(PlayerPrefsKeys::PPK_IS_CLAIMED_LAST_REWARD, -1), 0);

        engine.LoadScene("Next");
        engine.Tick(1.0f / 64.0f);
        EXPECT_EQ(ServicesManager::Instance(), registry);
        EXPECT_EQ(registry->GetDailyRewardManager(), schedule) << "the first schedule is the one the screens listen to";
        std::vector<DailyRewardManager*> schedules;
        engine.FindObjectsOfType(schedules, true);
        EXPECT_EQ(schedules.size(), 1u) << "the later copy went with its services object";
    }
    platform::PlayerPrefs::Install(nullptr);
}

// Every scene builds its own services object; only the first one's reminders may start, or each scene
// load would register the channels again and a later pause would schedule every reminder twice.
TEST(ServicesContentTest, TheRemindersRegisterTheirChannelsOncePerLaunchAcrossSceneLoads) {
    const LoadResult<GameData> data = GameData::Load();
    ASSERT_TRUE(data.Ok()) << data.Error();
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    platform::RecordingNotificationBackend reminders;
    platform::Notifications::Install(&reminders);
    {
        platform::Engine engine;
        engine.RegisterScene("Next", [&data](platform::Engine& e) { BuildServicesObject(e, data.Value()); });
        BuildServicesObject(engine, data.Value());
        ASSERT_NE(ServicesManager::Instance()->GetNotificationManager(), nullptr);
        engine.Tick(1.0f / 64.0f);
        engine.LoadScene("Next");
        engine.Tick(1.0f / 64.0f);
        engine.SetPaused(true);
    }
    EXPECT_EQ(reminders.Channels().size(), 2u);
    int registrations = 0;
    for (const auto& call : reminders.Calls())
        registrations += call.kind == platform::RecordingNotificationBackend::CallKind::RegisterChannel ? 1 : 0;
    EXPECT_EQ(registrations, 2);
    EXPECT_EQ(reminders.Scheduled().size(), 2u);
    platform::Notifications::Install(nullptr);
    platform::PlayerPrefs::Install(nullptr);
}

}  // namespace
}  // namespace Drovane
