// A sound held in memory: interleaved samples at a sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // A clip of silence lasting `seconds` (mono float), for tests and placeholders.
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 44100);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    Format SampleFormat() const { return format_; }
    // Samples of a Float32 clip (empty otherwise).
    const std::vector<float>& FloatSamples() const { return floats_; }
    // Samples of an Int16 clip (empty otherwise).
    const std::vector<int16_t>& Int16Samples() const { return ints_; }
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
    std::string name_;
    int sampleRate_;
    int channels_;
    Format format_;
    std::vector<float> floats_;
    std::vector<int16_t> ints_;
};

}  // namespace platform
