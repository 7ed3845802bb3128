// Tones, noise and finishing for the game's synthesised sounds, kept cheap enough for start-up.
#include "content/SynthBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Drovane {

namespace {

// Draws sounds by adding voices sample by sample into one float buffer. Tone and Noise work in
// seconds and place samples through Slot, while ToneFrames works in whole frames and lets a Voice
// write straight into the buffer, using a waveform prepared by Wave. Pitches become 32-bit phase
// steps that read a shared sine table, and Loudness shapes each voice. The noise state carries
// over between calls, so reordering Noise calls changes the sound. Finish comes last, since it
// moves the samples out.
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// One sine period with a guard sample, so lookups interpolate without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        // Runs up to and including kTableSize, because Sine reads entry i + 1 even when i is the
        // last index, 4095.
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// sin of a 32-bit phase (a full turn is 2^32): wraps for free, and whole harmonics of it are exact.
inline float Sine(const float* table, uint32_t phase) {
    // The top 12 bits pick the table entry and the low 20 bits the position between two entries. A
    // quarter turn, 2^30, gives entry 1024 and fraction 0, which is the sine's peak.
    const uint32_t i = phase >> (32 - kTableBits);
    constexpr uint32_t kFracMask = (1u << (32 - kTableBits)) - 1u;
    const float frac = static_cast<float>(phase & kFracMask) * (1.0f / static_cast<float>(kFracMask + 1u));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// The phase step of `hz`, as a fraction of 2^32 per sample.
inline uint32_t PhaseStep(double hz) {
    // At 440 Hz this gives 42852281. Going through int64_t keeps a negative step defined, as it
    // then wraps to a backward turn. A rate of 0 gives step 0, which the callers take as no
    // wobble.
    return static_cast<uint32_t>(static_cast<int64_t>(hz / SynthBuffer::kSampleRate * 4294967296.0));
}

// A track's buffers are megabytes, made again at every band change. glibc raises its mmap threshold
// after the first such block is freed, so later ones would stay in the heap, resident for good; a
// fixed threshold sends every block of a megabyte or more to the system and back.
void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
#endif
}

}  // namespace

// The comma expression sets the malloc threshold before samples_ allocates, so the first buffer is
// covered too. A zero seed becomes 1, because xorshift never leaves zero and the noise would be a
// constant -1.
SynthBuffer::SynthBuffer(size_t frames, bool looping, uint32_t seed)
    : samples_((ReturnLargeBlocksToTheSystem(), frames), 0.0f), looping_(looping), noiseState_(seed ? seed : 1u) {}

SynthBuffer SynthBuffer::OfSeconds(double seconds, bool looping, uint32_t seed) {
    return SynthBuffer(static_cast<size_t>(seconds * kSampleRate + 0.5), looping, seed);
}

float* SynthBuffer::Slot(size_t index) {
    if (looping_) {
        // Voices are shorter than the loop, so a tail wraps at most once.
        return &samples_[index >= samples_.size() ? index - samples_.size() : index];
    }
    // Null tells the drawing loops that the rest of the voice lies past the end, so they stop
    // there.
    return index < samples_.size() ? &samples_[index] : nullptr;
}

float SynthBuffer::NextNoise() {
    // xorshift32: the same noise on every run and every machine.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) * (2.0f / 4294967296.0f) - 1.0f;
}

void SynthBuffer::Tone(double start, double length, double f0, double f1, float level, const Envelope& env,
                       const Timbre& timbre) {
    const auto first = static_cast<size_t>(start * kSampleRate);
    auto frames = static_cast<size_t>(length * kSampleRate);
    if (frames < 2) return;
    // With the voice no longer than the loop and its start inside it, first + i stays below twice
    // the size, which the single subtraction in Slot needs.
    if (looping_) frames = std::min(frames, samples_.size());
    const float* table = SineTable().data();
    // The factor that takes f0 to f1 in equal ratios, so both must be above zero. From 440 to 880
    // Hz, the pitch is about 622 Hz halfway through.
    const double glide = std::pow(f1 / f0, 1.0 / static_cast<double>(frames));
    const uint32_t vibratoStep = PhaseStep(timbre.vibratoHz);
    const uint32_t tremoloStep = PhaseStep(timbre.tremoloHz);
    const auto depth = static_cast<float>(timbre.vibratoDepth);
    // Harmonics above the audible band would only fold back as aliasing.
    const double top = std::max(f0, f1);
    // Ends as the number of the highest harmonic worth summing, judged at the higher end of the
    // glide. With top at 4000 Hz the fourth (16000) can stay and the fifth (20000) is dropped.
    size_t count = 0;
    for (size_t h = 0; h < timbre.harmonics.size(); ++h)
        if (timbre.harmonics[h] != 0.0f && top * static_cast<double>(h + 1) < 18000.0) count = h + 1;
    Loudness envelope(env, frames);
    double hz = f0;
    uint32_t phase = 0, vibrato = 0, tremolo = 0;
    for (size_t i = 0; i < frames; ++i) {
        float* out = Slot(first + i);
        if (out == nullptr) break;
        float v = 0.0f;
        for (size_t h = 0; h < count; ++h) v += timbre.harmonics[h] * Sine(table, phase * static_cast<uint32_t>(h + 1));
        float gain = envelope.Next(i) * level;
        // Swings the gain between 0 and 1, starting from one half because the tremolo phase starts
        // at 0.
        if (tremoloStep != 0) gain *= 0.5f + 0.5f * Sine(table, tremolo);
        *out += v * gain;
        double step = hz;
        if (vibratoStep != 0) step *= 1.0 + depth * Sine(table, vibrato);
        // Adding up steps, rather than computing the phase from i and hz, keeps the wave
        // continuous while the pitch moves. The vibrato changes only step, so it never builds up
        // in hz.
        phase += PhaseStep(step);
        vibrato += vibratoStep;
        tremolo += tremoloStep;
        hz *= glide;
    }
}

void SynthBuffer::Tone(double start, double length, double f0, double f1, float level, const Envelope& env) {
    Tone(start, length, f0, f1, level, env, Timbre{});
}

std::vector<float> SynthBuffer::Wave(const Timbre& timbre) {
    const float* table = SineTable().data();
    std::vector<float> wave(kTableSize + 1, 0.0f);
    for (size_t h = 0; h < timbre.harmonics.size(); ++h) {
        if (timbre.harmonics[h] == 0.0f) continue;
        // Each harmonic lands exactly on table entries, so nothing is interpolated here. No
        // harmonic is dropped for being too high, since the pitch is not known yet.
        for (size_t i = 0; i < kTableSize; ++i) wave[i] += timbre.harmonics[h] * table[(i * (h + 1)) % kTableSize];
    }
    // The guard sample that lets Sine read this wave just like the sine table.
    wave[kTableSize] = wave[0];
    return wave;
}

// Attack and release last at least one sample, so neither division is by zero. A release of 0.01 s
// is 441 samples: the gain factor starts at 440/441 and reaches 0 on the last one. A decay of 3
// leaves about 5% of the level one second after the attack.
SynthBuffer::Loudness::Loudness(const Envelope& env, size_t frames)
    : frames_(frames),
      attack_(std::max<size_t>(1, static_cast<size_t>(env.attack * kSampleRate))),
      release_(std::max<size_t>(1, static_cast<size_t>(env.release * kSampleRate))),
      fall_(static_cast<float>(std::exp(-env.decay / kSampleRate))),
      perAttack_(1.0f / static_cast<float>(attack_)),
      perRelease_(1.0f / static_cast<float>(release_)) {}

// Keeps the pitch twice: as a whole step for a steady note, and as an unrounded double for the
// vibrato to scale at each sample.
SynthBuffer::Voice::Voice(size_t frames, double hz, float level, const Envelope& env, const Timbre& timbre,
                          const std::vector<float>& wave)
    : wave_(wave.data()),
      baseStep_(hz / kSampleRate * 4294967296.0),
      depth_(timbre.vibratoDepth),
      steady_(PhaseStep(hz)),
      vibratoStep_(PhaseStep(timbre.vibratoHz)),
      level_(level),
      envelope_(env, frames) {}

void SynthBuffer::Voice::Run(float* out, size_t count) {
    const float* table = SineTable().data();
    for (size_t k = 0; k < count; ++k) {
        const size_t i = next_++;
        // Stepping over a stretch still runs the envelope and phase, so what follows is unchanged.
        const float gain = envelope_.Next(i);
        if (out) out[k] += Sine(wave_, phase_) * gain * level_;
        if (vibratoStep_ != 0) {
            phase_ += static_cast<uint32_t>(static_cast<int64_t>(baseStep_ * (1.0 + depth_ * Sine(table, vibrato_))));
            vibrato_ += vibratoStep_;
        } else {
            phase_ += steady_;
        }
    }
}

void SynthBuffer::ToneFrames(size_t start, size_t frames, double hz, float level, const Envelope& env,
                             const Timbre& timbre, const std::vector<float>& wave) {
    // Sine does no bounds check, so a wave of another length is refused.
    if (frames < 2 || wave.size() != kTableSize + 1) return;
    if (looping_) frames = std::min(frames, samples_.size());
    if (looping_ && start >= samples_.size()) start -= samples_.size();
    if (start >= samples_.size()) return;
    Voice voice(frames, hz, level, env, timbre, wave);
    // In a loop of 1000 frames, a 300-frame note at 900 puts 100 samples at the end and 200 at the
    // start. Without looping, the note is cut at the end, and its release may not be reached.
    const size_t direct = std::min(frames, samples_.size() - start);
    voice.Run(&samples_[start], direct);
    // A looping buffer takes the tail round to its start.
    if (looping_) voice.Run(samples_.data(), frames - direct);
}

void SynthBuffer::Noise(double start, double length, float level, const Envelope& env, const NoiseBand& band) {
    const auto first = static_cast<size_t>(start * kSampleRate);
    auto frames = static_cast<size_t>(length * kSampleRate);
    if (frames < 2) return;
    if (looping_) frames = std::min(frames, samples_.size());
    const double lowGlide = std::pow(band.lowCutTo / band.lowCutFrom, 1.0 / static_cast<double>(frames));
    const double highGlide = std::pow(band.highCutTo / band.highCutFrom, 1.0 / static_cast<double>(frames));
    const float grainChance = static_cast<float>(band.grainsPerSecond / kSampleRate);
    // A grain fades by a factor of e every 12 ms.
    const float grainFall = std::exp(-1.0f / (0.012f * kSampleRate));
    Loudness envelope(env, frames);
    double lowCut = band.lowCutFrom, highCut = band.highCutFrom;
    float hpState = 0.0f, lp1 = 0.0f, lp2 = 0.0f, grain = 0.0f;
    float aLow = 0.0f, aHigh = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        // The filter factors need exp, so they are renewed only every 16 samples; i = 0 sets them
        // before their first use.
        if (i % 16 == 0) {
            aLow = static_cast<float>(1.0 - std::exp(-kTwoPi * lowCut / kSampleRate));
            aHigh = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(highCut, 20000.0) / kSampleRate));
        }
        const float x = NextNoise();
        // hpState follows the slow part of the noise, and subtracting it leaves the high part. Two
        // low-pass steps in a row then cut the top more steeply than one would.
        hpState += aLow * (x - hpState);
        const float high = x - hpState;
        lp1 += aHigh * (high - lp1);
        lp2 += aHigh * (lp1 - lp2);
        float v = lp2;
        if (grainChance > 0.0f) {
            // Each sample may start a new grain at a random level from 0.4 to 1. Until the first
            // one starts, grain is 0 and the voice is silent.
            if ((NextNoise() * 0.5f + 0.5f) < grainChance) grain = 0.4f + 0.6f * (NextNoise() * 0.5f + 0.5f);
            v *= grain;
            grain *= grainFall;
        }
        float* out = Slot(first + i);
        if (out == nullptr) break;
        *out += v * envelope.Next(i) * level;
        lowCut *= lowGlide;
        highCut *= highGlide;
    }
}

std::vector<float> SynthBuffer::Finish(float peak, double fadeIn, double fadeOut) {
    const size_t n = samples_.size();
    if (n == 0) return {};
    double sum = 0.0;
    for (float s : samples_) sum += s;
    const auto mean = static_cast<float>(sum / static_cast<double>(n));
    // Done before the fades, because shifting the samples afterwards would lift the faded ends off
    // zero.
    for (float& s : samples_) s -= mean;
    if (!looping_) {
        const size_t in = std::min(n, std::max<size_t>(2, static_cast<size_t>(fadeIn * kSampleRate)));
        const size_t out = std::min(n, std::max<size_t>(2, static_cast<size_t>(fadeOut * kSampleRate)));
        for (size_t i = 0; i < in; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (size_t i = 0; i < out; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
    // Measured after the fades, which may have lowered the loudest sample. A silent buffer is left
    // as it is, avoiding a division by zero.
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
        for (float& s : samples_) s *= peak / loudest;
    return std::move(samples_);
}

}  // namespace Drovane
