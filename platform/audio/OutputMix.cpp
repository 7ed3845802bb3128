// Ducking the music under the effects and limiting the sum, one block of frames at a time.
#include "platform/audio/OutputMix.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The per-frame step of a one-pole smoother reaching ~63 % of the way in `seconds`.
float OnePole(double seconds, int rate) { return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate))); }

}  // namespace

OutputMix::OutputMix(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      duckAttack_(OnePole(0.008, std::max(1, sampleRate))),
      duckRelease_(OnePole(0.3, std::max(1, sampleRate))),
      envelopeFall_(1.0f - OnePole(0.1, std::max(1, sampleRate))),
      limiterRise_(static_cast<float>(1.0 / (0.15 * std::max(1, sampleRate)))),
      delay_(kLookahead * static_cast<size_t>(channels_), 0.0f),
      need_(kLookahead, 1.0f),
      held_(kLookahead, 1.0f),
      heldSum_(static_cast<double>(kLookahead)) {}

void OutputMix::Mix(const float* music, const float* effects, size_t frames, int16_t* out) {
    const auto ch = static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
        const float* m = music + f * ch;
        const float* e = effects + f * ch;
        // The duck follows the effects' peak: instant on a rise, easing back as they fade.
        float effectPeak = 0.0f;
        for (size_t c = 0; c < ch; ++c) effectPeak = std::max(effectPeak, std::abs(e[c]));
        envelope_ = std::max(effectPeak, envelope_ * envelopeFall_);
        const float target = 1.0f - (1.0f - kDuckFloor) * std::min(1.0f, envelope_ / kDuckFullAt);
        duck_ += (target - duck_) * (target < duck_ ? duckAttack_ : duckRelease_);

        float* slot = &delay_[cursor_ * ch];
        float peak = 0.0f;
        for (size_t c = 0; c < ch; ++c) {
            slot[c] = m[c] * duck_ + e[c];
            peak = std::max(peak, std::abs(slot[c]));
        }
        // The gain this frame needs, the least any frame in the window needs, eased back up slowly,
        // then averaged over the window: the average never exceeds what the delayed frame needs.
        need_[cursor_] = peak > kCeiling ? kCeiling / peak : 1.0f;
        const float least = *std::min_element(need_.begin(), need_.end());
        release_ = std::min(least, release_ + limiterRise_);
        heldSum_ += static_cast<double>(release_) - static_cast<double>(held_[cursor_]);
        held_[cursor_] = release_;
        smoothed_ = std::min(1.0f, static_cast<float>(heldSum_ / static_cast<double>(kLookahead)));

        cursor_ = (cursor_ + 1) % kLookahead;
        const float* oldest = &delay_[cursor_ * ch];
        for (size_t c = 0; c < ch; ++c) {
            const float v = std::clamp(oldest[c] * smoothed_, -kCeiling, kCeiling);
            out[f * ch + c] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
    }
}

}  // namespace platform
