// A sound held in memory: interleaved samples at a sample rate.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SampleStream.h"

namespace platform {

// Interleaved PCM samples, either float (−1..1) or 16-bit integers. Shared by shared_ptr; the
// backend keeps a clip alive while it plays.
class AudioClip {
public:
    // How the samples are stored.
    enum class Format { Float32, Int16 };

    // A float clip.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                                std::vector<float> samples);
    // A 16-bit clip.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                std::vector<int16_t> samples);
    // A clip whose samples are still being made elsewhere (a worker): `made` delivers a clip of the
    // same rate, channels and format, whose samples this one then reads (any other delivers silence).
    // Reading samples or length waits for them; Ready says whether that would wait.
    static std::shared_ptr<AudioClip> Later(std::string name, int sampleRate, int channels, Format format,
                                            std::shared_future<std::shared_ptr<const AudioClip>> made);
    // A 16-bit clip of `frames` frames whose samples are made as they are read: each `open` gives a
    // stream from the first frame. It holds no samples (Int16Samples is empty); see OpenStream.
    static std::shared_ptr<AudioClip> Streamed(std::string name, int sampleRate, int channels, size_t frames,
                                               std::function<std::unique_ptr<SampleStream>()> open);
    // A clip of silence lasting `seconds` (mono float), for tests and placeholders.
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 44100);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    Format SampleFormat() const { return format_; }
    // True once the samples are here (always, but for a clip made Later whose samples are on the way).
    bool Ready() const;
    // Samples of a Float32 clip (empty otherwise).
    const std::vector<float>& FloatSamples() const { return Settled().floats_; }
    // Samples of an Int16 clip (empty otherwise).
    const std::vector<int16_t>& Int16Samples() const { return Settled().ints_; }
    // True for a clip made as it is read (waiting, for one made Later, until it is known).
    bool Streams() const { return static_cast<bool>(Settled().open_); }
    // A stream over a streamed clip from its first frame; null for a clip that holds its samples.
    std::unique_ptr<SampleStream> OpenStream() const;
    // Every sample of a 16-bit clip, held or streamed (one pass of a streamed one), for outputs that
    // take a whole clip at once.
    std::vector<int16_t> WholeInt16() const;
    // Sample frames (one sample per channel each).
    size_t FrameCount() const;
    // Length in seconds.
    double Duration() const;

private:
    struct Key {};

public:
    // Use the factories above.
    AudioClip(Key, std::string name, int sampleRate, int channels, Format format);

private:
    // The clip holding the samples: this one, or the one made later once it has arrived (waiting for it).
    const AudioClip& Settled() const;

    std::string name_;
    int sampleRate_;
    int channels_;
    Format format_;
    std::vector<float> floats_;
    std::vector<int16_t> ints_;
    size_t streamFrames_ = 0;
    std::function<std::unique_ptr<SampleStream>()> open_;
    std::shared_future<std::shared_ptr<const AudioClip>> made_;
};

}  // namespace platform
