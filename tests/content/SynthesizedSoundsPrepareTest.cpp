// Sounds made ahead on workers: the same clips as made on demand, each made once however it is asked for.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "content/SynthesizedSounds.h"

namespace Drovane {
namespace {

TEST(SynthesizedSoundsPrepareTest, PreparedClipsEqualOnDemandOnesAndAreMadeOnce) {
    const std::vector<std::string> names = {"music_sunny", "music_night", "music_sunny", "music_somewhere_new"};
    SynthesizedSounds::Prepare(names);
    // Askers racing the workers (and one another) all get the one clip.
    std::vector<std::shared_ptr<platform::AudioClip>> seen(4);
    std::vector<std::thread> askers;
    for (size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&seen, i] { seen[i] = SynthesizedSounds::Music("music_night"); });
    for (std::thread& t : askers) t.join();
    for (const auto& clip : seen) EXPECT_EQ(clip.get(), seen[0].get());

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto prepared = SynthesizedSounds::Music(name);
        ASSERT_NE(prepared, nullptr);
        EXPECT_EQ(prepared->FloatSamples(), SynthesizedSounds::MakeMusic(name)->FloatSamples());
    }
    for (std::string_view name : SynthesizedSounds::EffectNames()) {
        SCOPED_TRACE(std::string(name));
        const auto prepared = SynthesizedSounds::Effect(name);
        ASSERT_NE(prepared, nullptr);
        EXPECT_EQ(prepared->FloatSamples(), SynthesizedSounds::MakeEffect(name)->FloatSamples());
    }

    // Preparing again keeps what was made.
    const auto before = SynthesizedSounds::Music("music_sunny");
    const auto button = SynthesizedSounds::Effect("button");
    SynthesizedSounds::Prepare(names);
    EXPECT_EQ(SynthesizedSounds::Music("music_sunny").get(), before.get());
    EXPECT_EQ(SynthesizedSounds::Effect("button").get(), button.get());
    EXPECT_EQ(SynthesizedSounds::Effect("no_such_effect"), nullptr);
}

}  // namespace
}  // namespace Drovane
