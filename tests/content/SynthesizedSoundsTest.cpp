// The synthesised clips: every effect is clean at both ends, within level and without offset, the
// effects are told apart by ear-like measures and stand out of the music where a phone plays, the
// music is long, in two sections, stereo and loops without a seam, and clips are shared.
#include "content/SynthesizedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/Biquad.h"
#include "content/GameData.h"
#include "platform/audio/OutputMix.h"
#include "services/SoundManager.h"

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

// One side of a 16-bit stereo track (0 left, 1 right, 2 their middle) as floats.
std::vector<float> Side(const platform::AudioClip& clip, int side) {
    const std::vector<int16_t> s = clip.WholeInt16();
    std::vector<float> out(s.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const float l = s[2 * i] / 32768.0f, r = s[2 * i + 1] / 32768.0f;
        out[i] = side == 0 ? l : side == 1 ? r : 0.5f * (l + r);
    }
    return out;
}

TEST(SynthesizedSoundsTest, EachShippedTrackIsLongSixteenBitStereoLoopsSeamlesslyAndTracksDiffer) {
    const std::set<std::string> names = ShippedMusicNames();
    ASSERT_GE(names.size(), 2u);
    std::vector<std::array<double, 16>> prints;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto clip = SynthesizedSounds::Music(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleFormat(), platform::AudioClip::Format::Int16);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GE(clip->Duration(), 30.0);
        EXPECT_LE(clip->Duration(), 45.0);
        for (int side : {0, 1}) {
            const std::vector<float> s = Side(*clip, side);
            EXPECT_GT(Rms(s), 0.05);
            EXPECT_LE(Peak(s), 0.71f);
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
        }
        // The two sides differ (the pad and the arpeggio are spread), without one side going missing.
        const std::vector<float> left = Side(*clip, 0), right = Side(*clip, 1);
        std::vector<float> difference(left.size());
        for (size_t i = 0; i < left.size(); ++i) difference[i] = left[i] - right[i];
        EXPECT_GT(Rms(difference), 0.1 * Rms(left));
        EXPECT_LT(Rms(difference), Rms(left));
        prints.push_back(Fingerprint(Side(*clip, 2)));
    }
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b) EXPECT_NE(prints[a], prints[b]);
}

// Level of each 100 ms window of a signal, after an optional band-pass.
std::vector<double> WindowRms(std::vector<float> s, bool band) {
    if (band) Biquad::BandPass(1000.0, 4000.0, 44100).Run(s.data(), s.size());
    std::vector<double> out;
    for (size_t at = 0; at + 4410 <= s.size(); at += 4410)
        out.push_back(Rms(std::vector<float>(s.begin() + static_cast<long>(at), s.begin() + static_cast<long>(at + 4410))));
    return out;
}

TEST(SynthesizedSoundsTest, EachTrackHasTwoSectionsEachWithMoreThanOneBlockAndALeadOverThePad) {
    for (const std::string& name : ShippedMusicNames()) {
        SCOPED_TRACE(name);
        const std::vector<float> s = Side(*SynthesizedSounds::Music(name), 2);
        const size_t half = s.size() / 2, quarter = s.size() / 4;
        // Compares two stretches of the track sample by sample: near 0 for a repeat.
        const auto apart = [&](size_t a, size_t b, size_t length) {
            std::vector<float> d(length);
            for (size_t i = 0; i < length; ++i) d[i] = s[a + i] - s[b + i];
            return Rms(d) / Rms(s);
        };
        EXPECT_GT(apart(0, half, half), 0.5) << "the second half repeats the first";
        EXPECT_GT(apart(0, quarter, quarter), 0.3) << "the first section repeats one block";
        EXPECT_GT(apart(half, half + quarter, quarter), 0.3) << "the second section repeats one block";
    }
}

struct BandCase {
    const char* name;
    const char* effect;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.effect; }

class EffectOverMusicBand : public ::testing::TestWithParam<BandCase> {};

// On a phone speaker only the band from about 1 to 4 kHz carries: there each impact and death must
// stand at least 6 dB above the music's loud passages, as both play in the mix.
TEST_P(EffectOverMusicBand, StandsSixDecibelsAboveEveryTrackBetweenOneAndFourKilohertz) {
    const auto clip = SynthesizedSounds::Effect(GetParam().effect);
    ASSERT_NE(clip, nullptr);
    std::vector<double> windows = WindowRms(clip->FloatSamples(), true);
    const double effect = *std::max_element(windows.begin(), windows.end()) * platform::OutputMix::kEffectGain;
    for (const std::string& name : ShippedMusicNames()) {
        std::vector<double> music = WindowRms(Side(*SynthesizedSounds::Music(name), 2), true);
        std::sort(music.begin(), music.end());
        const double loud = music[music.size() * 95 / 100] * SoundManager::kMaxMusicVolume;
        const double db = 20.0 * std::log10(effect / loud);
        std::printf("[band] %s over %s: %+.1f dB\n", GetParam().effect, name.c_str(), db);
        EXPECT_GE(db, 6.0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(ImpactsAndDeaths, EffectOverMusicBand,
                         ::testing::Values(BandCase{"BulletHit", "bulletExplode"}, BandCase{"WallBurst", "wallExplode"},
                                           BandCase{"Landing", "playerJumped"}, BandCase{"Fall", "playerFalled"},
                                           BandCase{"Blast", "playerExploded"}, BandCase{"Burn", "playerBurned"},
                                           BandCase{"Freeze", "playerFreezed"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SynthesizedSoundsTest, AskingTwiceGivesTheSameClip) {
    for (std::string_view name : SynthesizedSounds::EffectNames())
        EXPECT_EQ(SynthesizedSounds::Effect(name).get(), SynthesizedSounds::Effect(std::string(name)).get()) << name;
    EXPECT_EQ(SynthesizedSounds::Music("music_sunny").get(), SynthesizedSounds::Music("music_sunny").get());
    EXPECT_NE(SynthesizedSounds::Music("music_sunny").get(), SynthesizedSounds::Music("music_night").get());
}

}  // namespace
}  // namespace Drovane
