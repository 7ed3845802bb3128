// A mono float sample buffer with the few drawing operations the game's sounds are made from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Drovane {

// Voices are added on top of what is already there. A looping buffer wraps every voice's tail
// round to its start, so the last sample flows into the first.
class SynthBuffer {
public:
    // How a voice's loudness moves: a linear rise, an exponential fall, and a linear release to
    // silence over the voice's last `release` seconds.
    struct Envelope {
        double attack = 0.005;  // seconds to full level
        double decay = 0.0;     // e-folds per second after the attack; 0 holds the level
        double release = 0.01;  // seconds of the final ramp to zero
    };
    // A tone's colour: relative levels of harmonics 1, 2, 3, ... and an optional vibrato.
    struct Timbre {
        std::array<float, 6> harmonics{1.0f};
        double vibratoHz = 0.0;     // rate of the pitch wobble
        double vibratoDepth = 0.0;  // wobble as a fraction of the frequency
        double tremoloHz = 0.0;     // rate of the loudness wobble (full depth)
    };
    // Filtered noise: a band between the two cutoffs, each sweeping exponentially over the voice.
    struct NoiseBand {
        double lowCutFrom = 20.0, lowCutTo = 20.0;        // high-pass corner, Hz
        double highCutFrom = 8000.0, highCutTo = 8000.0;  // low-pass corner, Hz
        double grainsPerSecond = 0.0;                     // above 0, the noise comes in short random bursts
    };

    static constexpr int kSampleRate = 44100;

    // Per-sample loudness of a voice under an envelope, advanced one sample at a time.
    class Loudness {
    public:
        // The envelope over a voice `frames` long.
        Loudness(const Envelope& env, size_t frames);
        // The gain of sample `i`; called for every sample in turn.
        float Next(size_t i) {
            float g = i < attack_ ? static_cast<float>(i) * perAttack_ : held_;
            if (i >= attack_) held_ *= fall_;
            const size_t left = frames_ - i;  // 1 on the last sample
            if (left <= release_) g *= static_cast<float>(left - 1) * perRelease_;
            return g;
        }

    private:
        size_t frames_, attack_, release_;
        float fall_, perAttack_, perRelease_;
        float held_ = 1.0f;
    };

    // One steady note placed in whole samples, run a stretch at a time: what ToneFrames adds, so a
    // track can be drawn piece by piece with the very same samples as drawn whole.
    class Voice {
    public:
        // A note `frames` long; `wave` (from Wave(timbre)) must outlive the voice.
        Voice(size_t frames, double hz, float level, const Envelope& env, const Timbre& timbre,
              const std::vector<float>& wave);
        // Adds the next `count` samples onto `out` (null: only steps over them).
        void Run(float* out, size_t count);
        // How many samples were run so far.
        size_t Done() const { return next_; }

    private:
        const float* wave_;
        double baseStep_, depth_;
        uint32_t steady_, vibratoStep_;
        float level_;
        Loudness envelope_;
        uint32_t phase_ = 0, vibrato_ = 0;
        size_t next_ = 0;
    };

    // A buffer of `frames` zero samples; noise is drawn from a generator seeded by `seed`.
    SynthBuffer(size_t frames, bool looping, uint32_t seed = 0x9E3779B9u);
    // A buffer lasting `seconds`.
    static SynthBuffer OfSeconds(double seconds, bool looping = false, uint32_t seed = 0x9E3779B9u);

    // Adds a tone from `start` for `length` seconds, gliding exponentially from f0 to f1 Hz.
    void Tone(double start, double length, double f0, double f1, float level, const Envelope& env,
              const Timbre& timbre);
    // The same with a pure sine.
    void Tone(double start, double length, double f0, double f1, float level, const Envelope& env);
    // One period of a timbre's waveform, made once and reused by many notes.
    static std::vector<float> Wave(const Timbre& timbre);
    // Adds a steady note placed in whole samples, for music whose notes must land on exact beats;
    // `wave` comes from Wave(timbre) and the timbre gives the vibrato. Every harmonic must stay
    // below 18 kHz at this pitch.
    void ToneFrames(size_t start, size_t frames, double hz, float level, const Envelope& env, const Timbre& timbre,
                    const std::vector<float>& wave);
    // Adds filtered noise from `start` for `length` seconds.
    void Noise(double start, double length, float level, const Envelope& env, const NoiseBand& band);
    // Removes the mean, fades the ends (unless looping) and scales the loudest sample to `peak`.
    std::vector<float> Finish(float peak, double fadeIn = 0.003, double fadeOut = 0.012);

    // The samples as drawn, with nothing removed or scaled (for parts mixed together afterwards).
    std::vector<float> Take() { return std::move(samples_); }

    size_t Frames() const { return samples_.size(); }

private:
    // Where sample `index` goes: wrapped when looping, null past the end otherwise.
    float* Slot(size_t index);
    float NextNoise();

    std::vector<float> samples_;
    bool looping_;
    uint32_t noiseState_;
};

}  // namespace Drovane
