// The services object as the scenes build it: every sound slot carries the effect made for it.
#include "content/ServicesContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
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

}  // namespace
}  // namespace Drovane
