// Clip construction and length.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

AudioClip::AudioClip(Key, std::string name, int sampleRate, int channels, Format format)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), channels_(std::max(1, channels)), format_(format) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, Format::Float32);
    clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                                std::vector<int16_t> samples) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, Format::Int16);
    clip->ints_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Later(std::string name, int sampleRate, int channels, Format format,
                                            std::shared_future<std::shared_ptr<const AudioClip>> made) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, format);
    clip->made_ = std::move(made);
    return clip;
}

bool AudioClip::Ready() const {
    return !made_.valid() || made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const AudioClip& AudioClip::Settled() const {
    if (!made_.valid()) return *this;
    const std::shared_ptr<const AudioClip>& made = made_.get();
    // A clip of another shape would be read with this one's rate and channels: it is not used.
    if (!made || made->format_ != format_ || made->channels_ != channels_ || made->sampleRate_ != sampleRate_)
        return *this;
    return made->Settled();
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    const auto frames = static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
    return FromFloat(std::move(name), sampleRate, 1, std::vector<float>(frames, 0.0f));
}

size_t AudioClip::FrameCount() const {
    const AudioClip& held = Settled();
    const size_t n = format_ == Format::Float32 ? held.floats_.size() : held.ints_.size();
    return n / static_cast<size_t>(channels_);
}

double AudioClip::Duration() const { return static_cast<double>(FrameCount()) / sampleRate_; }

}  // namespace platform
