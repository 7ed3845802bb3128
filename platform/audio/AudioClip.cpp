// Clip construction and length.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

// Builds clips that hold their samples, open them as streams, or take them from another clip
// through a future. Each factory constructs the clip and then fills in only the fields its kind
// needs, so a valid made_ or a set open_ tells the kinds apart. Reads of samples or length go
// through Settled, which picks the clip with the data. Rate and channels are raised to at least 1,
// so later divisions never meet zero.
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

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int sampleRate, int channels, size_t frames,
                                              std::function<std::unique_ptr<SampleStream>()> open) {
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, channels, Format::Int16);
    clip->streamFrames_ = frames;
    clip->open_ = std::move(open);
    return clip;
}

std::unique_ptr<SampleStream> AudioClip::OpenStream() const {
    const AudioClip& held = Settled();
    return held.open_ ? held.open_() : nullptr;
}

std::vector<int16_t> AudioClip::WholeInt16() const {
    std::unique_ptr<SampleStream> stream = OpenStream();
    // Without a stream the held samples are copied out; a Float32 clip has no 16-bit ones, so its
    // result is empty.
    if (!stream) return Int16Samples();
    std::vector<int16_t> all(FrameCount() * static_cast<size_t>(channels_));
    // Read counts frames but the vector counts samples: 1000 stereo frames need room for 2000.
    stream->Read(all.data(), FrameCount());
    return all;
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
    // get blocks until the clip is delivered and rethrows an exception stored in the future. made_
    // keeps the result alive, so the returned reference lasts as long as this clip.
    const std::shared_ptr<const AudioClip>& made = made_.get();
    // A clip of another shape would be read with this one's rate and channels: it is not used.
    if (!made || made->format_ != format_ || made->channels_ != channels_ || made->sampleRate_ != sampleRate_)
        return *this;
    return made->Settled();
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    // A negative length gives no frames; 0.5 s at 44100 gives 22050.
    const auto frames = static_cast<size_t>(std::lround(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
    return FromFloat(std::move(name), sampleRate, 1, std::vector<float>(frames, 0.0f));
}

size_t AudioClip::FrameCount() const {
    const AudioClip& held = Settled();
    if (held.open_) return held.streamFrames_;
    // Settled checked format and channels, so this clip's own values fit the samples it found. The
    // division drops an incomplete frame: 5 stereo samples count as 2 frames.
    const size_t n = format_ == Format::Float32 ? held.floats_.size() : held.ints_.size();
    return n / static_cast<size_t>(channels_);
}

double AudioClip::Duration() const { return static_cast<double>(FrameCount()) / sampleRate_; }

}  // namespace platform
