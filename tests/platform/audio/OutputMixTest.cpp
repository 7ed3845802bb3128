// The output stage: a pile-up of effects never clips, quiet sound passes untouched, and the music
// dips under effects and comes back.
#include "platform/audio/OutputMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::OutputMix;

constexpr int kRate = 44100;
constexpr size_t kBlock = 1024;

// Runs whole device-sized blocks of stereo buses through a mix; returns the 16-bit output.
std::vector<int16_t> MixAll(OutputMix& mix, const std::vector<float>& music, const std::vector<float>& effects) {
    std::vector<int16_t> out(music.size());
    for (size_t at = 0; at < music.size(); at += 2 * kBlock) {
        const size_t frames = std::min(kBlock, (music.size() - at) / 2);
        mix.Mix(music.data() + at, effects.data() + at, frames, out.data() + at);
    }
    return out;
}

// A stereo bus of `seconds` where every frame is f(t).
template <class F>
std::vector<float> Bus(double seconds, F f) {
    std::vector<float> s(2 * static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size() / 2; ++i) s[2 * i] = s[2 * i + 1] = f(static_cast<double>(i) / kRate);
    return s;
}

float Square(double hz, double t) { return std::fmod(t * hz, 1.0) < 0.5 ? 1.0f : -1.0f; }
float Sine(double hz, double t) { return static_cast<float>(std::sin(6.283185307179586 * hz * t)); }

struct PileUp {
    const char* name;
    int voices;     // effects starting on the same sample, each a full-scale sine at the effect gain
    float music;    // the music player's volume
    bool inPhase;   // all voices the same wave (the worst sum) or spread in pitch
};

class OutputMixPileUp : public ::testing::TestWithParam<PileUp> {};

TEST_P(OutputMixPileUp, NoSampleReachesFullScaleAndTheLimiterNotTheClampDoesIt) {
    const PileUp p = GetParam();
    const std::vector<float> music = Bus(1.0, [&](double t) { return p.music * Sine(220.0, t); });
    const std::vector<float> effects = Bus(1.0, [&](double t) {
        if (t < 0.1 || t > 0.6) return 0.0f;
        float sum = 0.0f;
        for (int v = 0; v < p.voices; ++v)
            sum += OutputMix::kEffectGain * Sine(p.inPhase ? 1500.0 : 1500.0 + 37.0 * v, t);
        return sum;
    });
    OutputMix mix(kRate, 2);
    const std::vector<int16_t> out = MixAll(mix, music, effects);
    const int ceiling = static_cast<int>(std::lround(OutputMix::kCeiling * 32767.0f));
    int peak = 0, atCeiling = 0;
    for (int16_t s : out) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        if (std::abs(static_cast<int>(s)) >= ceiling) ++atCeiling;
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_LT(peak, 32767);
    // Flat tops at the ceiling would be the safety clamp clipping instead of the gain coming down:
    // a limited sine touches it only at its crests.
    EXPECT_LT(atCeiling, static_cast<int>(out.size() / 100)) << "clamped samples";
    EXPECT_GT(peak, ceiling * 8 / 10) << "a limiter that turns everything down";
    // After the pile-up the gain comes back.
    EXPECT_GT(mix.LimiterGain(), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputMixPileUp,
                         ::testing::Values(PileUp{"OneEffectOverLoudMusic", 1, 1.0f, true},
                                           PileUp{"SixteenEffectsInPhase", 16, 0.3f, true},
                                           PileUp{"SixteenEffectsSpreadInPitch", 16, 0.3f, false},
                                           PileUp{"FourEffectsNoMusic", 4, 0.0f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(OutputMix, QuietSoundPassesUnchangedOnlyDelayed) {
    const std::vector<float> music = Bus(0.2, [](double t) { return 0.3f * static_cast<float>(std::sin(2000 * t)); });
    const std::vector<float> silence(music.size(), 0.0f);
    OutputMix mix(kRate, 2);
    const std::vector<int16_t> out = MixAll(mix, music, silence);
    const size_t lag = 2 * (OutputMix::kLookahead - 1);
    for (size_t i = 0; i + lag < out.size(); ++i)
        ASSERT_NEAR(out[i + lag], music[i] * 32767.0f, 1.0f) << "sample " << i;
    EXPECT_FLOAT_EQ(mix.DuckGain(), 1.0f);
}

TEST(OutputMix, MusicDipsUnderAnEffectAndComesBackAfterIt) {
    const std::vector<float> music = Bus(1.5, [](double t) { return 0.2f * Square(200.0, t); });
    const std::vector<float> effects =
        Bus(1.5, [](double t) { return t >= 0.2 && t < 0.5 ? 0.5f * Square(2000.0, t) : 0.0f; });
    OutputMix mix(kRate, 2);
    std::vector<int16_t> out(music.size());
    std::vector<float> duck;
    for (size_t at = 0; at < music.size(); at += 2 * kBlock) {
        const size_t frames = std::min(kBlock, (music.size() - at) / 2);
        mix.Mix(music.data() + at, effects.data() + at, frames, out.data() + at);
        duck.push_back(mix.DuckGain());
    }
    const auto blockAt = [](double t) { return static_cast<size_t>(t * kRate / kBlock); };
    EXPECT_FLOAT_EQ(duck[blockAt(0.1)], 1.0f) << "music alone plays at its own volume";
    EXPECT_NEAR(duck[blockAt(0.45)], OutputMix::kDuckFloor, 0.02f) << "under the effect";
    EXPECT_GT(duck.back(), 0.95f) << "back after the effect";
    // The last block is music alone again, at its level.
    int peak = 0;
    for (size_t i = out.size() - 2 * kBlock; i < out.size(); ++i) peak = std::max(peak, std::abs(int{out[i]}));
    EXPECT_NEAR(peak, 0.2 * 32767 * duck.back(), 200);
}

}  // namespace
