// The level's music in the real play scene: silent wherever the level's endings pause or stop it, and
// only the played band's track in memory.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "content/IngameScene.h"
#include "core/PlayerPrefsKeys.h"
#include "tests/play/PlaySceneFixture.h"

using namespace Drovane;
using platform::AudioEvent;

namespace {

// Watches the recording audio backend while the play scene ends a level in four ways, and while it
// goes from one band of levels to another. The first suite lets the music start, brings on the
// ending, waits out the fade and then checks frame by frame that nothing plays again. The second
// loads the scene twice on one engine and follows the first band's track by a weak pointer.
enum class Ending { Fell, Crashed, Completed, ReviveOffered };

struct EndingCase {
    const char* name;
    Ending ending;
    bool paused;  // the revive offer holds the music; every other ending stops it
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class LevelMusic : public kxplay::PlayScene, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LevelMusic, PlaysWhileTheLevelRunsAndIsSilentFromTheEndingsFadeOn) {
    const EndingCase c = GetParam();
    Load([](IngameManager& m) {
        LevelConfiguration level = kxplay::PlainLevel(12);
        level.backgroundMusicClip = platform::AudioClip::Silence("track", 2.0f);
        m.listLevelConfiguration = {level};
    });
    // The provider must be in place before the fall: a ready rewarded video is all that separates
    // the revive offer from the plain Fell case, since both use the same hole.
    if (c.ending == Ending::ReviveOffered) {
        auto* ready = ServicesManager::Instance()->Owner().AddComponent<kxplay::ReadyAdProvider>();
        ServicesManager::Instance()->GetAdManager()->admobController = platform::Ref<AdProvider>(ready);
    }
    TickUntil([&] { return Audio().MusicPlaying(); }, 30);
    ASSERT_TRUE(Audio().MusicPlaying()) << "the level's music starts";
    Ticks(30);
    EXPECT_TRUE(Audio().MusicPlaying());

    switch (c.ending) {
        case Ending::Fell: RemoveTilesAt(20.0f); break;
        case Ending::ReviveOffered: RemoveTilesAt(20.0f); break;
        case Ending::Crashed: Ingame().GameOver(); break;
        case Ending::Completed:
            Ingame().finishPlatformTrans->SetActive(true);
            Ingame().CompletedLevel();
            break;
    }
    TickUntil([&] { return Ingame().GetIngameState() != IngameState::Ingame_Playing; }, 300);
    // TickUntil also returns at its limit, so the change of state is checked again here.
    ASSERT_NE(Ingame().GetIngameState(), IngameState::Ingame_Playing);
    Ticks(31);  // the 0.5 s fade, and the frame that ends it
    // Counted after the fade and again after the loop, so a start that is stopped within the same
    // tick is caught too, though MusicPlaying would miss it.
    const size_t starts = Audio().CountOf(AudioEvent::Type::PlayMusic) + Audio().CountOf(AudioEvent::Type::ResumeMusic);
    // Through the end screen or the revive offer (5 s) nothing brings the music back.
    for (int frame = 0; frame < 240; ++frame) {
        // 240 frames are 4 s; with the 31 above that is about 4.5 s, still inside the 5 s offer,
        // so its end does not come into it.
        ASSERT_FALSE(Audio().MusicPlaying()) << "music heard " << frame << " frames after the fade";
        EXPECT_EQ(Audio().MusicPaused(), c.paused);
        engine.Tick(kDt);
    }
    EXPECT_EQ(Audio().CountOf(AudioEvent::Type::PlayMusic) + Audio().CountOf(AudioEvent::Type::ResumeMusic), starts);
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelMusic,
                         ::testing::Values(EndingCase{"Fell", Ending::Fell, false},
                                           EndingCase{"Crashed", Ending::Crashed, false},
                                           EndingCase{"Completed", Ending::Completed, false},
                                           EndingCase{"ReviveOffered", Ending::ReviveOffered, true}),
                         [](const auto& p) { return std::string(p.param.name); });

class BandMusic : public kxplay::PlayScene {};

TEST_F(BandMusic, OnlyThePlayedBandsTrackIsMadeAndTheLastBandsIsLetGo) {
    // Two levels of bands with different tracks in the shipped data.
    const int first = 1, second = 11;
    const std::optional<size_t> firstRecord = LevelRecordFor(*data, first), secondRecord = LevelRecordFor(*data, second);
    ASSERT_TRUE(firstRecord && secondRecord);
    ASSERT_NE(data->Levels()[*firstRecord].backgroundMusicName, data->Levels()[*secondRecord].backgroundMusicName);

    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, first);
    Load();
    size_t withMusic = 0;
    for (const LevelConfiguration& c : Ingame().listLevelConfiguration) withMusic += c.BackgroundMusicClip() != nullptr;
    EXPECT_EQ(withMusic, 1u);
    // A shared pointer here would itself keep the track alive, and the last check of this test
    // could not pass.
    const std::weak_ptr<platform::AudioClip> firstTrack = Ingame().listLevelConfiguration[*firstRecord].BackgroundMusicClip();
    ASSERT_FALSE(firstTrack.expired());
    TickUntil([&] { return Audio().MusicPlaying(); }, 30);
    ASSERT_EQ(Audio().MusicClip(), firstTrack.lock().get());

    store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, second);
    Load();
    // Once the first track is gone, lock() gives null and the second condition holds for whatever
    // clip is set, so the wait can end whether or not the old track still exists.
    TickUntil([&] { return Audio().MusicClip() != nullptr && Audio().MusicClip() != firstTrack.lock().get(); }, 30);
    ASSERT_NE(Audio().MusicClip(), nullptr);
    EXPECT_EQ(Audio().MusicClip()->Name(), data->Levels()[*secondRecord].backgroundMusicName);
    EXPECT_TRUE(firstTrack.expired()) << "the last band's track is still held";
}

}  // namespace
