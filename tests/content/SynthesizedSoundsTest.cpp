// The synthesised clips: every effect is clean at both ends, within level and without offset, the
// effects are told apart by ear-like measures, the music loops without a seam, and clips are shared.
#include "content/SynthesizedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/GameData.h"

namespace Drovane {
namespace {

const std::vector<float>& Samples(const platform::AudioClip& clip) { return clip.FloatSamples(); }

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

double Mean(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += v;
    return sum / static_cast<double>(s.size());
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// A coarse picture of how a clip sounds: loudness and zero-crossing rate in eight equal slices,
// each scaled so that the loudness shape and the brightness weigh alike.
std::array<double, 16> Fingerprint(const std::vector<float>& s) {
    std::array<double, 16> f{};
    const size_t slice = s.size() / 8;
    const double peak = Peak(s);
    for (size_t k = 0; k < 8; ++k) {
        double energy = 0.0;
        size_t crossings = 0;
        for (size_t i = k * slice + 1; i < (k + 1) * slice; ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
        }
        f[k] = std::sqrt(energy / static_cast<double>(slice)) / peak;
        f[8 + k] = static_cast<double>(crossings) / static_cast<double>(slice) * 4.0;
    }
    return f;
}

TEST(SynthesizedSoundsTest, EveryEffectIsAudibleCleanAtBothEndsWithinLevelAndCentred) {
    ASSERT_EQ(SynthesizedSounds::EffectNames().size(), 15u);
    for (std::string_view name : SynthesizedSounds::EffectNames()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = SynthesizedSounds::Effect(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Duration(), 0.05 - 1e-3);
        EXPECT_LE(clip->Duration(), 1.2);
        const std::vector<float>& s = Samples(*clip);
        ASSERT_GT(s.size(), 16u);
        EXPECT_GT(Rms(s), 0.02) << "silent";
        EXPECT_LE(Peak(s), 0.8f);
        EXPECT_GT(Peak(s), 0.3f);
        EXPECT_LT(std::abs(Mean(s)), 0.005) << "DC offset";
        // Ends that jump from or to a level would click.
        EXPECT_LT(std::abs(s.front()), 1e-4f);
        EXPECT_LT(std::abs(s.back()), 1e-4f);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_LT(std::abs(s[i]), 0.1f) << "attack at " << i;
            EXPECT_LT(std::abs(s[s.size() - 1 - i]), 0.1f) << "tail at " << i;
        }
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(SynthesizedSoundsTest, EffectsSoundDifferentFromOneAnother) {
    std::vector<std::pair<std::string_view, std::array<double, 16>>> prints;
    for (std::string_view name : SynthesizedSounds::EffectNames())
        prints.emplace_back(name, Fingerprint(Samples(*SynthesizedSounds::Effect(name))));
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b) {
            double d = 0.0;
            for (size_t k = 0; k < 16; ++k) d += std::pow(prints[a].second[k] - prints[b].second[k], 2.0);
            EXPECT_GT(std::sqrt(d), 0.15) << prints[a].first << " and " << prints[b].first << " sound alike";
        }
}

std::set<std::string> ShippedMusicNames() {
    const LoadResult<GameData> data = GameData::Load();
    EXPECT_TRUE(data.Ok()) << data.Error();
    std::set<std::string> names;
    if (data.Ok())
        for (const GameData::Level& level : data.Value().Levels())
            if (!level.backgroundMusicName.empty()) names.insert(level.backgroundMusicName);
    return names;
}

TEST(SynthesizedSoundsTest, EachShippedMusicNameLoopsSeamlesslyAndTracksDiffer) {
    const std::set<std::string> names = ShippedMusicNames();
    ASSERT_GE(names.size(), 2u);
    std::vector<std::array<double, 16>> prints;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto clip = SynthesizedSounds::Music(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Duration(), 8.0);
        EXPECT_LE(clip->Duration(), 16.0);
        const std::vector<float>& s = Samples(*clip);
        EXPECT_GT(Rms(s), 0.05);
        EXPECT_LE(Peak(s), 0.8f);
        EXPECT_LT(std::abs(Mean(s)), 0.005);
        // Across the seam the wave moves no more than it does on either side of it: a cut-off
        // tail or a restart would show as a step many times larger.
        const size_t n = s.size();
        const float seam = std::abs(s[0] - s[n - 1]);
        const float around = std::max({std::abs(s[n - 1] - s[n - 2]), std::abs(s[1] - s[0]),
                                       std::abs(s[n - 2] - s[n - 3]), std::abs(s[2] - s[1])});
        EXPECT_LE(seam, 2.0f * around + 1e-3f);
        // Nor does the sound dip there, as a clip faded at both ends would.
        const std::vector<float> head(s.begin(), s.begin() + 441), tail(s.end() - 441, s.end());
        EXPECT_GT(Rms(head), 0.2 * Rms(s));
        EXPECT_GT(Rms(tail), 0.2 * Rms(s));
        prints.push_back(Fingerprint(s));
    }
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b) EXPECT_NE(prints[a], prints[b]);
}

TEST(SynthesizedSoundsTest, AnUnlistedMusicNameStillGetsItsOwnLoopingTrack) {
    const auto clip = SynthesizedSounds::Music("music_somewhere_new");
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Duration(), 8.0);
    EXPECT_GT(Rms(Samples(*clip)), 0.05);
    EXPECT_EQ(SynthesizedSounds::Effect("no_such_effect"), nullptr);
}

TEST(SynthesizedSoundsTest, AskingTwiceGivesTheSameClip) {
    for (std::string_view name : SynthesizedSounds::EffectNames())
        EXPECT_EQ(SynthesizedSounds::Effect(name).get(), SynthesizedSounds::Effect(std::string(name)).get()) << name;
    EXPECT_EQ(SynthesizedSounds::Music("music_sunny").get(), SynthesizedSounds::Music("music_sunny").get());
    EXPECT_NE(SynthesizedSounds::Music("music_sunny").get(), SynthesizedSounds::Music("music_night").get());
}

}  // namespace
}  // namespace Drovane
