// The last stage of the sound output: music ducked under the effects, summed, then peak-limited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Takes the music and the effects as two float buses (interleaved frames, full scale ±1) and writes
// 16-bit output that never reaches full scale, however many effects pile up: the music dips while
// effects sound, and a look-ahead limiter turns the sum down just before a peak instead of clipping it.
// The output runs kLookahead − 1 frames behind the input. The music's own volume is applied before
// this stage and is never changed by it.
class OutputMix {
public:
    // Loudest output sample, as a share of full scale.
    static constexpr float kCeiling = 0.94f;
    // Every effect's level in the mix, times its player's volume (the music plays at its own volume).
    static constexpr float kEffectGain = 0.7f;
    // The music's gain under a loud effect (about −7 dB).
    static constexpr float kDuckFloor = 0.45f;
    // An effects peak this loud (share of full scale) ducks the music all the way.
    static constexpr float kDuckFullAt = 0.2f;
    // Frames the limiter looks ahead (about 1.5 ms at 44.1 kHz).
    static constexpr size_t kLookahead = 64;

    // A mix for interleaved frames of `channels` samples at `sampleRate`.
    OutputMix(int sampleRate, int channels);

    // Mixes `frames` frames of the two buses into `out` (interleaved, frames × channels samples).
    void Mix(const float* music, const float* effects, size_t frames, int16_t* out);
    // Samples in each frame.
    int Channels() const { return channels_; }
    // The gain the music had at the last frame mixed (1 when no effect sounds).
    float DuckGain() const { return duck_; }
    // The limiter's gain at the last frame mixed (1 when nothing needed turning down).
    float LimiterGain() const { return smoothed_; }

private:
    int channels_;
    float duckAttack_, duckRelease_, envelopeFall_, limiterRise_;
    float envelope_ = 0.0f;
    float duck_ = 1.0f;
    // Look-ahead state: the delayed samples, the gain each frame needs, and the held minimum.
    std::vector<float> delay_;
    std::vector<float> need_;
    std::vector<float> held_;
    size_t cursor_ = 0;
    float release_ = 1.0f;
    double heldSum_;
    float smoothed_ = 1.0f;
};

}  // namespace platform
