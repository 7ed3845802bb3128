// Recipes for the game's effects and music tracks, and the per-process cache that shares them.
#include "content/SynthesizedSounds.h"

#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/SynthBuffer.h"
#include "services/SoundManager.h"

namespace Drovane {

namespace {

using Env = SynthBuffer::Envelope;
using Timbre = SynthBuffer::Timbre;
using Band = SynthBuffer::NoiseBand;

// One effect per slot of the sound service, in its order.
constexpr const auto& kEffectNames = SoundManager::kSoundNames;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---- Effects ------------------------------------------------------------------------------------

std::vector<float> Button() {
    // A soft tap: a short falling blip with a breath of high noise on the attack.
    SynthBuffer b = SynthBuffer::OfSeconds(0.07);
    b.Tone(0.0, 0.07, 1400.0, 900.0, 1.0f, {0.001, 60.0, 0.01}, {{1.0f, 0.25f}});
    b.Noise(0.0, 0.015, 0.35f, {0.0005, 200.0, 0.005}, {2500, 2500, 9000, 6000});
    return b.Finish(0.6f);
}

std::vector<float> Tick() {
    // Higher, purer and shorter than the button, so a countdown never sounds like a tap.
    SynthBuffer b = SynthBuffer::OfSeconds(0.05);
    b.Tone(0.0, 0.05, 3200.0, 3100.0, 1.0f, {0.0008, 90.0, 0.008});
    return b.Finish(0.5f);
}

std::vector<float> Coin() {
    // The classic two-step ding: a bright partial, then a fifth above it that rings on.
    SynthBuffer b = SynthBuffer::OfSeconds(0.45);
    b.Tone(0.0, 0.08, Midi(88), Midi(88), 0.8f, {0.002, 10.0, 0.01}, {{1.0f, 0.0f, 0.15f}});
    b.Tone(0.065, 0.385, Midi(95), Midi(95), 1.0f, {0.002, 7.0, 0.08}, {{1.0f, 0.0f, 0.12f}});
    return b.Finish(0.7f);
}

std::vector<float> Magnet() {
    // A swelling hum that rises and wobbles, with air moving through it.
    SynthBuffer b = SynthBuffer::OfSeconds(0.7);
    b.Tone(0.0, 0.7, 110.0, 440.0, 1.0f, {0.3, 0.0, 0.35}, {{1.0f, 0.5f, 0.25f}, 9.0, 0.03});
    b.Noise(0.0, 0.7, 0.35f, {0.3, 0.0, 0.35}, {100, 400, 500, 2500});
    return b.Finish(0.7f);
}

std::vector<float> BulletPop() {
    // A tight pop: a dropping thump and a very short burst of noise.
    SynthBuffer b = SynthBuffer::OfSeconds(0.16);
    b.Tone(0.0, 0.16, 320.0, 70.0, 1.0f, {0.001, 25.0, 0.03}, {{1.0f, 0.2f}});
    b.Noise(0.0, 0.09, 0.8f, {0.0005, 45.0, 0.02}, {150, 150, 5000, 1500});
    return b.Finish(0.75f);
}

std::vector<float> WallCrumble() {
    // Bricks giving way: low noise falling apart in grains over a soft thud.
    SynthBuffer b = SynthBuffer::OfSeconds(0.65, false, 0x5EED0001u);
    b.Noise(0.0, 0.65, 1.0f, {0.004, 4.0, 0.1}, {60, 60, 1800, 350, 55.0});
    b.Tone(0.0, 0.25, 120.0, 55.0, 0.5f, {0.002, 14.0, 0.05});
    return b.Finish(0.75f);
}

std::vector<float> Boing() {
    // A landing: a rounded tone springing upward with a little wobble.
    SynthBuffer b = SynthBuffer::OfSeconds(0.3);
    b.Tone(0.0, 0.3, 170.0, 520.0, 1.0f, {0.004, 8.0, 0.05}, {{1.0f, 0.3f, 0.08f}, 18.0, 0.02});
    return b.Finish(0.7f);
}

std::vector<float> FallWhistle() {
    // A slide whistle dropping away, wavering as it goes.
    SynthBuffer b = SynthBuffer::OfSeconds(0.95);
    b.Tone(0.0, 0.95, 1700.0, 260.0, 1.0f, {0.03, 1.0, 0.2}, {{1.0f, 0.1f}, 6.0, 0.015});
    return b.Finish(0.65f);
}

std::vector<float> Explosion() {
    // A blast: bright noise that darkens fast, over a sub-bass punch.
    SynthBuffer b = SynthBuffer::OfSeconds(1.0, false, 0x5EED0002u);
    b.Noise(0.0, 1.0, 1.0f, {0.002, 4.5, 0.25}, {30, 30, 5000, 180});
    b.Tone(0.0, 0.45, 95.0, 38.0, 0.9f, {0.002, 7.0, 0.1});
    return b.Finish(0.8f);
}

std::vector<float> Sizzle() {
    // Burning: thin, band-limited hiss that crackles and fades.
    SynthBuffer b = SynthBuffer::OfSeconds(0.8, false, 0x5EED0003u);
    b.Noise(0.0, 0.8, 1.0f, {0.02, 2.5, 0.2}, {3500, 2500, 9000, 7000});
    b.Noise(0.0, 0.8, 0.9f, {0.005, 2.0, 0.2}, {1500, 1500, 6000, 6000, 45.0});
    return b.Finish(0.6f);
}

std::vector<float> IcyShimmer() {
    // Freezing: glassy high partials entering one after another, trembling, with frost on top.
    SynthBuffer b = SynthBuffer::OfSeconds(0.9, false, 0x5EED0004u);
    const std::array<double, 4> notes = {96, 100, 103, 108};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.05 * static_cast<double>(i);
        b.Tone(start, 0.9 - start, Midi(notes[i]), Midi(notes[i]) * 1.01, 0.5f, {0.01, 4.0, 0.2},
               {{1.0f}, 0.0, 0.0, 11.0 + 2.0 * static_cast<double>(i)});
    }
    b.Noise(0.0, 0.9, 0.12f, {0.05, 3.0, 0.3}, {6000, 6000, 14000, 14000});
    return b.Finish(0.6f);
}

std::vector<float> LevelCompleted() {
    // A bright major arpeggio rising to the octave, the last note held.
    SynthBuffer b = SynthBuffer::OfSeconds(1.1);
    const std::array<double, 4> notes = {72, 76, 79, 84};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.11 * static_cast<double>(i);
        const bool last = i + 1 == notes.size();
        b.Tone(start, 1.1 - start, Midi(notes[i]), Midi(notes[i]), last ? 1.0f : 0.75f, {0.004, last ? 3.0 : 6.0, 0.15},
               {{1.0f, 0.0f, 0.3f, 0.0f, 0.1f}, 5.0, last ? 0.004 : 0.0});
    }
    return b.Finish(0.7f);
}

std::vector<float> LevelFailed() {
    // A slow minor motif falling away, dull and soft.
    SynthBuffer b = SynthBuffer::OfSeconds(1.2);
    const std::array<double, 4> notes = {67, 63, 62, 60};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.22 * static_cast<double>(i);
        const bool last = i + 1 == notes.size();
        b.Tone(start, last ? 1.2 - start : 0.3, Midi(notes[i]), Midi(notes[i]) * (last ? 0.97 : 1.0), 1.0f,
               {0.01, last ? 2.5 : 5.0, last ? 0.25 : 0.06}, {{1.0f, 0.45f, 0.2f}, 5.0, 0.006});
    }
    return b.Finish(0.65f);
}

std::vector<float> RewardChime() {
    // A bell pair: inharmonic partials that make it sound struck rather than played.
    SynthBuffer b = SynthBuffer::OfSeconds(0.9);
    for (const auto& [note, start] : {std::pair{81.0, 0.0}, std::pair{88.0, 0.12}}) {
        const double hz = Midi(note);
        b.Tone(start, 0.9 - start, hz, hz, 1.0f, {0.002, 4.0, 0.2});
        b.Tone(start, 0.6 - start, hz * 2.76, hz * 2.76, 0.4f, {0.002, 9.0, 0.1});
        b.Tone(start, 0.35 - start, hz * 5.4, hz * 5.4, 0.2f, {0.002, 16.0, 0.05});
    }
    return b.Finish(0.7f);
}

std::vector<float> UnlockSparkle() {
    // A quick glittering run up high, each note a short twinkle.
    SynthBuffer b = SynthBuffer::OfSeconds(0.6);
    const std::array<double, 6> notes = {84, 88, 91, 96, 100, 103};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.045 * static_cast<double>(i);
        b.Tone(start, 0.6 - start, Midi(notes[i]), Midi(notes[i]), 0.8f, {0.002, 11.0, 0.1}, {{1.0f, 0.0f, 0.2f}});
    }
    return b.Finish(0.65f);
}

std::vector<float> EffectSamples(std::string_view name) {
    using Maker = std::vector<float> (*)();
    static const std::array<Maker, kEffectNames.size()> makers = {
        Button, Coin,       Magnet,         BulletPop,   WallCrumble, Boing, FallWhistle,  Explosion,
        Sizzle, IcyShimmer, LevelCompleted, LevelFailed, RewardChime, Tick,  UnlockSparkle};
    for (size_t i = 0; i < kEffectNames.size(); ++i)
        if (kEffectNames[i] == name) return makers[i]();
    return {};
}

// ---- Music --------------------------------------------------------------------------------------

// One track's character: key, pace, chords and the colour of each part.
struct Style {
    std::string_view name;
    int root;  // MIDI note of the key's tonic, in the pad's octave
    bool minor;
    double bpm;
    int bars;                   // the loop's length; chords change every bar
    std::array<int, 4> chords;  // scale degrees (0 = tonic)
    Timbre pad, bass, arp;
    int arpPerBeat;   // arpeggio notes in each beat
    int bassPerBeat;  // bass notes in each beat (0: one per bar)
};

const std::array<Style, 4>& Styles() {
    static const std::array<Style, 4> styles = {{
        // Bright and bouncy: C major, I-V-vi-IV, plucky arpeggio.
        {"music_sunny",
         60,
         false,
         128.0,
         8,
         {0, 4, 5, 3},
         {{1.0f, 0.3f, 0.1f}, 4.5, 0.003},
         {{1.0f, 0.4f}},
         {{1.0f, 0.0f, 0.35f, 0.0f, 0.15f}},
         2,
         1},
        // Airy and easy: F major, I-iii-IV-V, soft triangle-like tones.
        {"music_breezy",
         65,
         false,
         100.0,
         4,
         {0, 2, 3, 4},
         {{1.0f, 0.0f, 0.11f, 0.0f, 0.04f}, 3.0, 0.004},
         {{1.0f, 0.2f}},
         {{1.0f, 0.0f, 0.11f}},
         2,
         0},
        // Driving: A minor, i-VI-III-VII, reedy pad and sixteenth arpeggio.
        {"music_drive",
         57,
         true,
         140.0,
         8,
         {0, 5, 2, 6},
         {{1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 5.5, 0.002},
         {{1.0f, 0.5f, 0.3f}},
         {{1.0f, 0.5f, 0.3f, 0.2f}},
         4,
         2},
        // Calm and dark: D minor, i-iv-VI-V, pure sine pad and slow bell arpeggio.
        {"music_night",
         62,
         true,
         84.0,
         4,
         {0, 3, 5, 4},
         {{1.0f, 0.08f}, 2.5, 0.005},
         {{1.0f}},
         {{1.0f, 0.0f, 0.0f, 0.05f}},
         1,
         0},
    }};
    return styles;
}

// The triad on a scale degree, as semitones above the tonic.
std::array<int, 3> Triad(bool minor, int degree) {
    static constexpr std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> natural = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = minor ? natural : major;
    std::array<int, 3> t{};
    for (size_t i = 0; i < t.size(); ++i) {
        const int step = degree + 2 * static_cast<int>(i);
        t[i] = scale[static_cast<size_t>(step % 7)] + 12 * (step / 7);
    }
    return t;
}

std::vector<float> MusicSamples(const Style& style, int transpose) {
    const size_t beat = static_cast<size_t>(std::lround(60.0 / style.bpm * SynthBuffer::kSampleRate));
    const size_t bar = 4 * beat;
    SynthBuffer b(bar * static_cast<size_t>(style.bars), true);
    const int root = style.root + transpose;
    // Arpeggio walks up and back down the chord an octave above the pad.
    static constexpr std::array<int, 8> walk = {0, 1, 2, 3, 2, 1, 0, 2};
    const std::vector<float> pad = SynthBuffer::Wave(style.pad);
    const std::vector<float> bass = SynthBuffer::Wave(style.bass);
    const std::vector<float> arp = SynthBuffer::Wave(style.arp);
    for (int barIndex = 0; barIndex < style.bars; ++barIndex) {
        const int degree = style.chords[static_cast<size_t>(barIndex) % style.chords.size()];
        const std::array<int, 3> chord = Triad(style.minor, degree);
        const size_t at = bar * static_cast<size_t>(barIndex);
        // Pad notes overlap the next bar; the looping buffer wraps the last bar's tail to the start.
        for (int semis : chord)
            b.ToneFrames(at, bar + beat / 2, Midi(root + semis), 0.18f, {0.12, 0.3, 0.25}, style.pad, pad);
        const double bassHz = Midi(root - 24 + (chord[0] >= 7 ? chord[0] - 12 : chord[0]));
        if (style.bassPerBeat == 0) {
            b.ToneFrames(at, bar, bassHz, 0.5f, {0.01, 0.8, 0.2}, style.bass, bass);
        } else {
            const size_t step = beat / static_cast<size_t>(style.bassPerBeat);
            for (size_t n = 0; n < 4 * static_cast<size_t>(style.bassPerBeat); ++n)
                b.ToneFrames(at + n * step, step * 9 / 10, bassHz * (n % 4 == 3 ? 1.5 : 1.0), 0.45f, {0.005, 4.0, 0.03},
                             style.bass, bass);
        }
        const size_t step = beat / static_cast<size_t>(style.arpPerBeat);
        for (size_t n = 0; n < 4 * static_cast<size_t>(style.arpPerBeat); ++n) {
            const int w = walk[n % walk.size()];
            const int semis = w == 3 ? chord[0] + 12 : chord[static_cast<size_t>(w)];
            b.ToneFrames(at + n * step, step * 2, Midi(root + 12 + semis), 0.16f, {0.003, 7.0, 0.04}, style.arp, arp);
        }
    }
    return b.Finish(0.7f);
}

std::vector<float> MusicSamples(std::string_view name) {
    for (const Style& style : Styles())
        if (style.name == name) return MusicSamples(style, 0);
    // A name without a track of its own: one of the styles in another key, always the same for the name.
    const size_t h = std::hash<std::string_view>{}(name);
    return MusicSamples(Styles()[h % Styles().size()], static_cast<int>((h / 7) % 7) - 3);
}

// ---- Cache ----------------------------------------------------------------------------------

using ClipPtr = std::shared_ptr<platform::AudioClip>;
using Made = std::shared_future<ClipPtr>;
using ClipMap = std::map<std::string, Made, std::less<>>;
using Task = std::packaged_task<ClipPtr()>;

ClipPtr ToClip(std::string_view name, std::vector<float> samples) {
    if (samples.empty()) return nullptr;
    return platform::AudioClip::FromFloat(std::string(name), SynthesizedSounds::kSampleRate, 1, std::move(samples));
}

// Every clip asked for or being made, by kind and name, and the workers making them.
struct Cache {
    std::mutex mutex;
    ClipMap effects, music;
    std::vector<std::thread> workers;

    // Workers only fill clips, so at exit they are simply waited for.
    ~Cache() {
        for (std::thread& w : workers) w.join();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Enters `name` as being made unless it is known; the task that makes it, or an empty one.
Task Claim(ClipMap& clips, std::string_view name, ClipPtr (*make)(std::string_view)) {
    if (clips.contains(name)) return {};
    Task task([make, key = std::string(name)] { return make(key); });
    clips.emplace(std::string(name), task.get_future().share());
    return task;
}

ClipPtr Cached(ClipMap& clips, std::string_view name, ClipPtr (*make)(std::string_view)) {
    Cache& cache = TheCache();
    Task task;
    Made made;
    {
        const std::lock_guard lock(cache.mutex);
        task = Claim(clips, name, make);
        made = clips.find(name)->second;
    }
    // Made here when nobody made it yet; otherwise this waits for the worker making it.
    if (task.valid()) task();
    return made.get();
}

}  // namespace

ClipPtr SynthesizedSounds::MakeEffect(std::string_view name) { return ToClip(name, EffectSamples(name)); }

ClipPtr SynthesizedSounds::MakeMusic(std::string_view name) { return ToClip(name, MusicSamples(name)); }

ClipPtr SynthesizedSounds::Effect(std::string_view name) { return Cached(TheCache().effects, name, MakeEffect); }

ClipPtr SynthesizedSounds::Music(std::string_view name) { return Cached(TheCache().music, name, MakeMusic); }

std::vector<std::string_view> SynthesizedSounds::MusicNames() {
    std::vector<std::string_view> names;
    for (const Style& style : Styles()) names.push_back(style.name);
    return names;
}

void SynthesizedSounds::Prepare(std::span<const std::string> musicNames) {
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);
    // The effects are short: one worker makes them all. Each track, the longer work, gets its own.
    std::vector<Task> effects;
    for (std::string_view name : kEffectNames)
        if (Task task = Claim(cache.effects, name, MakeEffect); task.valid()) effects.push_back(std::move(task));
    if (!effects.empty())
        cache.workers.emplace_back([tasks = std::move(effects)]() mutable {
            for (Task& task : tasks) task();
        });
    for (const std::string& name : musicNames)
        if (Task task = Claim(cache.music, name, MakeMusic); task.valid()) cache.workers.emplace_back(std::move(task));
}

std::span<const std::string_view> SynthesizedSounds::EffectNames() { return kEffectNames; }

}  // namespace Drovane
