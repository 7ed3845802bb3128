// Sounds made ahead on workers: the same clips as made on demand, each made once however it is asked
// for, and only the latest track held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/SynthesizedSounds.h"

namespace Drovane {
namespace {

TEST(SynthesizedSoundsPrepareTest, PreparedClipsEqualOnDemandOnesAndAreMadeOnce) {
    SynthesizedSounds::Prepare("music_night");
    // Askers racing the worker (and one another) all get the one clip.
    std::vector<std::shared_ptr<platform::AudioClip>> seen(4);
    std::vector<std::thread> askers;
    for (size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&seen, i] { seen[i] = SynthesizedSounds::Music("music_night"); });
    for (std::thread& t : askers) t.join();
    for (const auto& clip : seen) EXPECT_EQ(clip.get(), seen[0].get());
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->WholeInt16(), SynthesizedSounds::MakeMusic("music_night")->Int16Samples());

    for (std::string_view name : SynthesizedSounds::EffectNames()) {
        SCOPED_TRACE(std::string(name));
        const auto prepared = SynthesizedSounds::Effect(name);
        ASSERT_NE(prepared, nullptr);
        EXPECT_EQ(prepared->FloatSamples(), SynthesizedSounds::MakeEffect(name)->FloatSamples());
    }

    // Preparing again keeps what was made.
    const auto button = SynthesizedSounds::Effect("button");
    SynthesizedSounds::Prepare("music_night");
    EXPECT_EQ(SynthesizedSounds::Music("music_night").get(), seen[0].get());
    EXPECT_EQ(SynthesizedSounds::Effect("button").get(), button.get());
    EXPECT_EQ(SynthesizedSounds::Effect("no_such_effect"), nullptr);
}

TEST(SynthesizedSoundsPrepareTest, ATrackIsHeldUntilAnotherIsAskedForThenLetGo) {
    const std::weak_ptr<platform::AudioClip> sunny = SynthesizedSounds::Music("music_sunny");
    EXPECT_FALSE(sunny.expired()) << "held between levels of one band";
    EXPECT_EQ(SynthesizedSounds::Music("music_sunny").get(), sunny.lock().get());
    SynthesizedSounds::Prepare("music_drive");
    const auto drive = SynthesizedSounds::Music("music_drive");
    EXPECT_TRUE(sunny.expired()) << "two tracks in memory";
    SynthesizedSounds::Prepare("");  // effects only: the track stays
    EXPECT_EQ(SynthesizedSounds::Music("music_drive").get(), drive.get());
}

}  // namespace
}  // namespace Drovane
