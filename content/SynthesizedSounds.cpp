// Recipes for the game's effects and music tracks, and the per-process cache that shares them.
#include "content/SynthesizedSounds.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "content/Biquad.h"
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
    // A tight pop: a dropping thump, with overtones a small speaker can carry, under a sharp crack
    // and snap in the band the ear (and a phone) hears best.
    SynthBuffer b = SynthBuffer::OfSeconds(0.16);
    b.Tone(0.0, 0.16, 320.0, 70.0, 0.8f, {0.001, 25.0, 0.03}, {{1.0f, 0.5f, 0.3f, 0.2f}});
    b.Noise(0.0, 0.07, 1.0f, {0.0005, 40.0, 0.015}, {1200, 900, 6000, 3000});
    b.Tone(0.0, 0.05, 2600.0, 1400.0, 0.35f, {0.0005, 60.0, 0.01});
    return b.Finish(0.75f);
}

std::vector<float> WallCrumble() {
    // Bricks giving way: a crack, then grit falling apart in grains over a thud with overtones.
    SynthBuffer b = SynthBuffer::OfSeconds(0.65, false, 0x5EED0001u);
    b.Noise(0.0, 0.65, 1.0f, {0.004, 4.0, 0.1}, {700, 500, 5000, 2500, 55.0});
    b.Noise(0.0, 0.12, 1.0f, {0.001, 22.0, 0.02}, {1000, 1000, 5000, 3000});
    b.Tone(0.0, 0.25, 120.0, 55.0, 0.35f, {0.002, 14.0, 0.05}, {{1.0f, 0.6f, 0.4f, 0.3f}});
    return b.Finish(0.75f);
}

std::vector<float> Boing() {
    // A landing: the soft tap of the feet, then a tone springing upward with a little wobble,
    // bright enough in its overtones to carry on a small speaker.
    SynthBuffer b = SynthBuffer::OfSeconds(0.3);
    b.Tone(0.0, 0.3, 170.0, 520.0, 1.0f, {0.004, 8.0, 0.05}, {{1.0f, 0.3f, 0.25f, 0.15f, 0.1f, 0.06f}, 18.0, 0.02});
    b.Noise(0.0, 0.025, 0.5f, {0.0005, 120.0, 0.01}, {1500, 1500, 4500, 4500});
    return b.Finish(0.7f);
}

std::vector<float> FallWhistle() {
    // A slide whistle dropping away, wavering as it goes.
    SynthBuffer b = SynthBuffer::OfSeconds(0.95);
    b.Tone(0.0, 0.95, 2200.0, 500.0, 1.0f, {0.03, 1.0, 0.2}, {{1.0f, 0.15f, 0.1f}, 6.0, 0.015});
    return b.Finish(0.65f);
}

std::vector<float> Explosion() {
    // A blast: a crack, then bright noise that darkens, over a punch whose overtones carry it on a phone.
    SynthBuffer b = SynthBuffer::OfSeconds(1.0, false, 0x5EED0002u);
    b.Noise(0.0, 1.0, 1.0f, {0.002, 4.5, 0.25}, {60, 60, 6000, 600});
    b.Noise(0.0, 0.12, 0.9f, {0.0005, 25.0, 0.03}, {900, 700, 5000, 2500});
    b.Tone(0.0, 0.45, 95.0, 38.0, 0.8f, {0.002, 7.0, 0.1}, {{1.0f, 0.5f, 0.35f, 0.25f}});
    return b.Finish(0.8f);
}

std::vector<float> Sizzle() {
    // Burning: thin, band-limited hiss that crackles and fades.
    SynthBuffer b = SynthBuffer::OfSeconds(0.8, false, 0x5EED0003u);
    b.Noise(0.0, 0.8, 1.0f, {0.02, 2.5, 0.2}, {1000, 1000, 5000, 4000});
    b.Noise(0.0, 0.8, 0.9f, {0.005, 2.0, 0.2}, {1500, 1500, 6000, 6000, 45.0});
    return b.Finish(0.6f);
}

std::vector<float> IcyShimmer() {
    // Freezing: ice cracking, then glassy partials entering one after another, trembling, with frost on top.
    SynthBuffer b = SynthBuffer::OfSeconds(0.9, false, 0x5EED0004u);
    const std::array<double, 4> notes = {84, 88, 91, 96};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.05 * static_cast<double>(i);
        b.Tone(start, 0.9 - start, Midi(notes[i]), Midi(notes[i]) * 1.01, 0.5f, {0.01, 4.0, 0.2},
               {{1.0f, 0.3f}, 0.0, 0.0, 11.0 + 2.0 * static_cast<double>(i)});
    }
    b.Noise(0.0, 0.06, 0.6f, {0.0005, 50.0, 0.015}, {2000, 2000, 6000, 6000});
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

// One note of the lead, in eighths of its bar: where it starts, how long it lasts and the scale step
// above the bar's chord root it sings (0 root, 2 third, 4 fifth; the others pass between them).
struct LeadNote {
    int at, length, step;
};
// One bar of the lead: its first `count` notes sound. Plain data, so it outlives every worker at exit.
struct Bar {
    size_t count;
    std::array<LeadNote, 5> notes;
};
using Phrase = std::array<Bar, 8>;  // eight bars of the lead

// The first section's tune: a call in the middle of the range and its answer.
const Phrase& CallPhrase() {
    static constexpr Phrase phrase = {{
        Bar{5, {{{0, 2, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 4}, {6, 2, 2}}}},
        Bar{3, {{{0, 3, 4}, {3, 1, 5}, {4, 4, 4}}}},
        Bar{5, {{{0, 2, 2}, {2, 1, 4}, {3, 1, 5}, {4, 2, 7}, {6, 2, 5}}}},
        Bar{2, {{{0, 6, 4}, {6, 2, 2}}}},
        Bar{5, {{{0, 1, 4}, {1, 1, 5}, {2, 2, 4}, {4, 2, 2}, {6, 2, 0}}}},
        Bar{3, {{{0, 2, 2}, {2, 2, 4}, {4, 4, 7}}}},
        Bar{4, {{{0, 3, 5}, {3, 1, 4}, {4, 2, 2}, {6, 2, 1}}}},
        Bar{1, {{{0, 8, 0}}}},
    }};
    return phrase;
}

// The second section's tune: higher, longer and off the beat, so the change is heard at once.
const Phrase& LiftPhrase() {
    static constexpr Phrase phrase = {{
        Bar{3, {{{0, 3, 7}, {3, 3, 6}, {6, 2, 4}}}},
        Bar{3, {{{1, 2, 5}, {3, 1, 4}, {4, 4, 2}}}},
        Bar{4, {{{0, 3, 7}, {3, 1, 8}, {4, 2, 9}, {6, 2, 7}}}},
        Bar{1, {{{0, 8, 4}}}},
        Bar{4, {{{1, 1, 4}, {2, 1, 5}, {3, 3, 7}, {6, 2, 9}}}},
        Bar{3, {{{0, 4, 7}, {4, 2, 5}, {6, 2, 4}}}},
        Bar{3, {{{1, 3, 2}, {4, 1, 4}, {5, 3, 5}}}},
        Bar{2, {{{0, 4, 4}, {4, 4, 2}}}},
    }};
    return phrase;
}

// One track's character: key, pace, the two sections' chords and the colour of each part.
struct Style {
    std::string_view name;
    int root;  // MIDI note of the key's tonic, in the pad's octave
    bool minor;
    double bpm;
    int sectionBars;  // bars in each of the two sections (chords change every bar); every track lasts 32 s
    std::array<int, 4> chordsA, chordsB;        // scale degrees (0 = tonic)
    Timbre pad, bass, arp, lead;
    int arpPerBeat;   // arpeggio notes in each beat
    int bassPerBeat;  // bass notes in each beat in the first section (0: one per bar); the second doubles it
};

const std::array<Style, 4>& Styles() {
    static const std::array<Style, 4> styles = {{
        // Bright and bouncy: C major, I-V-vi-IV then IV-I-ii-V, plucky arpeggio, a reedy whistle on top.
        {"music_sunny", 60, false, 120.0, 8, {0, 4, 5, 3}, {3, 0, 1, 4},
         {{1.0f, 0.3f, 0.1f}, 4.5, 0.003}, {{1.0f, 0.4f}}, {{1.0f, 0.0f, 0.35f, 0.0f, 0.15f}},
         {{1.0f, 0.0f, 0.12f, 0.0f, 0.04f}, 5.0, 0.004}, 2, 1},
        // Airy and easy: F major, I-iii-IV-V then vi-IV-I-V, soft triangle-like tones, a flute lead.
        {"music_breezy", 65, false, 90.0, 6, {0, 2, 3, 4}, {5, 3, 0, 4},
         {{1.0f, 0.0f, 0.11f, 0.0f, 0.04f}, 3.0, 0.004}, {{1.0f, 0.2f}}, {{1.0f, 0.0f, 0.11f}},
         {{1.0f, 0.08f}, 4.5, 0.005}, 2, 0},
        // Driving: A minor, i-VI-III-VII then iv-i-VI-V, reedy pad, sixteenth arpeggio, a square lead.
        {"music_drive", 57, true, 150.0, 10, {0, 5, 2, 6}, {3, 0, 5, 4},
         {{1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 5.5, 0.002}, {{1.0f, 0.5f, 0.3f}}, {{1.0f, 0.5f, 0.3f, 0.2f}},
         {{1.0f, 0.0f, 0.2f, 0.0f, 0.08f}, 6.0, 0.003}, 4, 2},
        // Calm and dark: D minor, i-iv-VI-V then VI-III-iv-V, pure sine pad, slow bell arpeggio, a hummed lead.
        {"music_night", 62, true, 90.0, 6, {0, 3, 5, 4}, {5, 2, 3, 4},
         {{1.0f, 0.08f}, 2.5, 0.005}, {{1.0f}}, {{1.0f, 0.0f, 0.0f, 0.05f}},
         {{1.0f, 0.15f, 0.05f}, 4.0, 0.006}, 1, 0},
    }};
    return styles;
}

// Semitones above the tonic of a scale step (0 = tonic; steps past 6 climb octaves).
int ScaleSemis(bool minor, int step) {
    static constexpr std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> natural = {0, 2, 3, 5, 7, 8, 10};
    return (minor ? natural : major)[static_cast<size_t>(step % 7)] + 12 * (step / 7);
}

// The triad on a scale degree, as semitones above the tonic.
std::array<int, 3> Triad(bool minor, int degree) {
    return {ScaleSemis(minor, degree), ScaleSemis(minor, degree + 2), ScaleSemis(minor, degree + 4)};
}

// Draws one bar of the parts in the middle (`left` null: pad, bass and lead) or those spread to
// the sides (the other pad notes and the arpeggio), onto buffers or into a track's list of notes.
template <class Target>
void DrawBar(Target* left, Target* rightOrMiddle, const Style& style, int root, size_t at, size_t beat,
             int barInSection, bool second, const std::array<std::vector<float>, 4>& waves) {
    const size_t bar = 4 * beat;
    const std::array<int, 4>& chords = second ? style.chordsB : style.chordsA;
    const int degree = chords[static_cast<size_t>(barInSection) % chords.size()];
    const std::array<int, 3> chord = Triad(style.minor, degree);
    // Pad notes spread across the field and overlap the next bar; the looping buffers wrap the last bar's tail.
    const bool middle = left == nullptr;
    for (size_t i = 0; i < chord.size(); ++i) {
        Target* side = i == 1 ? (middle ? rightOrMiddle : nullptr) : middle ? nullptr : i == 0 ? left : rightOrMiddle;
        if (side)
            side->ToneFrames(at, bar + beat / 2, Midi(root + chord[i]), 0.18f, {0.12, 0.3, 0.25}, style.pad, waves[0]);
    }
    if (!middle) {
        // The arpeggio walks up and back down the chord an octave above the pad, from side to side.
        static constexpr std::array<int, 8> walk = {0, 1, 2, 3, 2, 1, 0, 2};
        const size_t step = beat / static_cast<size_t>(style.arpPerBeat);
        for (size_t n = 0; n < 4 * static_cast<size_t>(style.arpPerBeat); ++n) {
            const int w = walk[n % walk.size()];
            const int semis = w == 3 ? chord[0] + 12 : chord[static_cast<size_t>(w)];
            (n % 2 ? rightOrMiddle : left)
                ->ToneFrames(at + n * step, step * 2, Midi(root + 12 + semis), 0.13f, {0.003, 7.0, 0.04}, style.arp,
                             waves[2]);
        }
        return;
    }
    Target& centre = *rightOrMiddle;
    const double bassHz = Midi(root - 24 + (chord[0] >= 7 ? chord[0] - 12 : chord[0]));
    const int perBeat = second ? std::max(1, 2 * style.bassPerBeat) : style.bassPerBeat;
    if (perBeat == 0) {
        centre.ToneFrames(at, bar, bassHz, 0.5f, {0.01, 0.8, 0.2}, style.bass, waves[1]);
    } else {
        const size_t step = beat / static_cast<size_t>(perBeat);
        for (size_t n = 0; n < 4 * static_cast<size_t>(perBeat); ++n)
            centre.ToneFrames(at + n * step, step * 9 / 10, bassHz * (n % 4 == 3 ? 1.5 : 1.0), 0.45f,
                              {0.005, 4.0, 0.03}, style.bass, waves[1]);
    }
    // The lead sings in the pad's octave and the one above, never higher, leaving the top to the effects.
    const size_t eighth = beat / 2;
    const Phrase& phrase = second ? LiftPhrase() : CallPhrase();
    const Bar& notes = phrase[static_cast<size_t>(barInSection) % phrase.size()];
    for (size_t i = 0; i < notes.count; ++i) {
        const LeadNote& note = notes.notes[i];
        int semis = ScaleSemis(style.minor, degree + note.step);
        while (semis > 19) semis -= 12;
        centre.ToneFrames(at + static_cast<size_t>(note.at) * eighth, static_cast<size_t>(note.length) * eighth,
                          Midi(root + semis), 0.26f, {0.012, 1.2, 0.06}, style.lead, waves[3]);
    }
}

// The dip carved where the effects' crack and ring sit.
Biquad MusicDip() { return Biquad::Peaking(2200.0, 2.0, -7.0, SynthBuffer::kSampleRate); }

// Left and right as 16-bit interleaved frames: centred, a dip carved where the effects' crack and
// ring sit, and scaled together so the louder side peaks at `peak`.
std::vector<int16_t> Interleave(std::array<std::vector<float>, 2> side, float peak) {
    const size_t n = side[0].size();
    float loudest = 0.0f;
    for (std::vector<float>& s : side) {
        double sum = 0.0;
        for (float v : s) sum += v;
        const auto mean = static_cast<float>(sum / static_cast<double>(n));
        for (float& v : s) v -= mean;
        // The filter first runs over the track's end, so the start continues from it and the loop stays seamless.
        Biquad dip = MusicDip();
        const size_t warm = std::min<size_t>(n, 8192);
        for (size_t i = n - warm; i < n; ++i) dip.Step(s[i]);
        dip.Run(s.data(), n);
        for (float v : s) loudest = std::max(loudest, std::abs(v));
    }
    const float scale = loudest > 0.0f ? peak / loudest * 32767.0f : 0.0f;
    std::vector<int16_t> out(2 * n);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < 2; ++c) out[2 * i + c] = static_cast<int16_t>(std::lround(side[c][i] * scale));
    return out;
}

// A track's beat and length in frames.
struct Timing {
    size_t beat, bar, frames;
};

Timing TimingOf(const Style& style) {
    const size_t beat = static_cast<size_t>(std::lround(60.0 / style.bpm * SynthBuffer::kSampleRate));
    return {beat, 4 * beat, 4 * beat * 2 * static_cast<size_t>(style.sectionBars)};
}

// Draws every bar onto the sides (`left` null: the middle parts onto `right`).
template <class Target>
void DrawTrack(Target* left, Target* right, const Style& style, int transpose,
               const std::array<std::vector<float>, 4>& waves) {
    const Timing t = TimingOf(style);
    for (int barIndex = 0; barIndex < 2 * style.sectionBars; ++barIndex)
        DrawBar(left, right, style, style.root + transpose, t.bar * static_cast<size_t>(barIndex), t.beat,
                barIndex % style.sectionBars, barIndex >= style.sectionBars, waves);
}

std::array<std::vector<float>, 4> WavesOf(const Style& style) {
    return {SynthBuffer::Wave(style.pad), SynthBuffer::Wave(style.bass), SynthBuffer::Wave(style.arp),
            SynthBuffer::Wave(style.lead)};
}

constexpr float kMusicPeak = 0.7f;

std::vector<int16_t> MusicSamples(const Style& style, int transpose) {
    const std::array<std::vector<float>, 4> waves = WavesOf(style);
    // The middle is drawn once into the left side and copied to the right, then each side gets its
    // own parts: two buffers in memory instead of three.
    SynthBuffer left(TimingOf(style).frames, true);
    DrawTrack<SynthBuffer>(nullptr, &left, style, transpose, waves);
    SynthBuffer right = left;
    DrawTrack(&left, &right, style, transpose, waves);
    return Interleave({left.Take(), right.Take()}, kMusicPeak);
}

// The style a music name plays and its transposition in semitones.
std::pair<const Style*, int> StyleFor(std::string_view name) {
    for (const Style& style : Styles())
        if (style.name == name) return {&style, 0};
    // A name without a track of its own: one of the styles in another key, always the same for the name.
    const size_t h = std::hash<std::string_view>{}(name);
    return {&Styles()[h % Styles().size()], static_cast<int>((h / 7) % 7) - 3};
}

std::vector<int16_t> MusicSamples(std::string_view name) {
    const auto [style, transpose] = StyleFor(name);
    return MusicSamples(*style, transpose);
}

// ---- Music made as it plays -------------------------------------------------------------------

// One note of a track as DrawBar draws it, kept so the track can be drawn a window at a time.
struct Note {
    size_t start, frames;
    double hz;
    float level;
    Env env;
    const Timbre* timbre;
    const std::vector<float>* wave;
    bool right;  // a side note for the right (otherwise the left, or the middle)
};

// A drawing target that lists the notes instead of adding them, in the order they are drawn.
struct NoteList {
    std::vector<Note>* notes;
    bool right;
    size_t trackFrames;
    // What SynthBuffer::ToneFrames would add on a looping buffer `trackFrames` long.
    void ToneFrames(size_t start, size_t frames, double hz, float level, const Env& env, const Timbre& timbre,
                    const std::vector<float>& wave) {
        if (frames < 2) return;
        notes->push_back({start, std::min(frames, trackFrames), hz, level, env, &timbre, &wave, right});
    }
};

// Everything a stream of one track needs: its notes, their waves and the figures of the whole
// track that finishing a sample depends on (each side's mean, the dip filter warmed on the track's
// end, and the scale the loudest sample sets), found by drawing it through once ahead.
struct Score {
    size_t frames = 0;
    std::array<std::vector<float>, 4> waves;
    std::vector<Note> middle, sides;
    std::array<float, 2> mean{};
    std::array<Biquad, 2> warm{MusicDip(), MusicDip()};
    float scale = 0.0f;
};

// A track drawn a window at a time, into two buffers a window long: the same float sums, in the
// same order, as drawing it whole, so every sample comes out the same.
class TrackDrawing {
public:
    static constexpr size_t kWindow = 4096;

    explicit TrackDrawing(std::shared_ptr<const Score> score)
        : score_(std::move(score)), voices_(score_->middle.size() + score_->sides.size()) {
        for (std::vector<float>& side : window_) side.resize(kWindow);
    }

    // Draws frames [at, at + count) of both sides (count at most a window, within the track).
    const std::array<std::vector<float>, 2>& Draw(size_t at, size_t count) {
        std::fill_n(window_[0].begin(), count, 0.0f);
        size_t index = 0;
        for (const Note& note : score_->middle) Add(index++, note, window_[0].data(), at, count);
        std::copy_n(window_[0].begin(), count, window_[1].begin());
        for (const Note& note : score_->sides) Add(index++, note, window_[note.right ? 1 : 0].data(), at, count);
        return window_;
    }

    const Score& TheScore() const { return *score_; }

private:
    // Adds what `note` puts into the window: its own stretch, and the tail a looping track takes
    // round to its start.
    void Add(size_t index, const Note& note, float* out, size_t at, size_t count) {
        const size_t n = score_->frames;
        const size_t end = at + count;
        const size_t noteEnd = note.start + note.frames;
        if (const size_t lo = std::max(note.start, at), hi = std::min({noteEnd, n, end}); lo < hi)
            Run(index, note, lo - note.start, out + (lo - at), hi - lo);
        if (noteEnd > n)
            if (const size_t hi = std::min(noteEnd - n, end); at < hi)
                Run(index, note, at + n - note.start, out, hi - at);
    }

    // Runs the note's voice from sample `from` of the note (starting it again when it is past there).
    void Run(size_t index, const Note& note, size_t from, float* out, size_t count) {
        std::optional<SynthBuffer::Voice>& voice = voices_[index];
        if (!voice || voice->Done() > from)
            voice.emplace(note.frames, note.hz, note.level, note.env, *note.timbre, *note.wave);
        if (voice->Done() < from) voice->Run(nullptr, from - voice->Done());
        voice->Run(out, count);
    }

    std::shared_ptr<const Score> score_;
    std::vector<std::optional<SynthBuffer::Voice>> voices_;
    std::array<std::vector<float>, 2> window_;
};

// Calls `each(left, right, count)` for every window of frames [from, to) in turn.
template <class Each>
void DrawRange(TrackDrawing& drawing, size_t from, size_t to, Each each) {
    for (size_t at = from; at < to; at += TrackDrawing::kWindow) {
        const size_t count = std::min(TrackDrawing::kWindow, to - at);
        const std::array<std::vector<float>, 2>& w = drawing.Draw(at, count);
        each(w[0].data(), w[1].data(), count);
    }
}

// The notes of a track and the figures of its finish, as Interleave finds them on the whole track.
std::shared_ptr<const Score> ScoreFor(const Style& style, int transpose) {
    auto score = std::make_shared<Score>();
    score->frames = TimingOf(style).frames;
    score->waves = WavesOf(style);
    NoteList middle{&score->middle, false, score->frames};
    DrawTrack<NoteList>(nullptr, &middle, style, transpose, score->waves);
    NoteList left{&score->sides, false, score->frames}, right{&score->sides, true, score->frames};
    DrawTrack(&left, &right, style, transpose, score->waves);

    const size_t n = score->frames;
    TrackDrawing drawing(score);
    std::array<double, 2> sum{};
    DrawRange(drawing, 0, n, [&](const float* l, const float* r, size_t count) {
        for (size_t i = 0; i < count; ++i) sum[0] += l[i];
        for (size_t i = 0; i < count; ++i) sum[1] += r[i];
    });
    for (size_t c = 0; c < 2; ++c) score->mean[c] = static_cast<float>(sum[c] / static_cast<double>(n));
    // The filter first runs over the track's end, so the start continues from it and the loop stays seamless.
    DrawRange(drawing, n - std::min<size_t>(n, 8192), n, [&](const float* l, const float* r, size_t count) {
        for (size_t i = 0; i < count; ++i) score->warm[0].Step(l[i] - score->mean[0]);
        for (size_t i = 0; i < count; ++i) score->warm[1].Step(r[i] - score->mean[1]);
    });
    std::array<Biquad, 2> dip = score->warm;
    float loudest = 0.0f;
    DrawRange(drawing, 0, n, [&](const float* l, const float* r, size_t count) {
        for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(dip[0].Step(l[i] - score->mean[0])));
        for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(dip[1].Step(r[i] - score->mean[1])));
    });
    score->scale = loudest > 0.0f ? kMusicPeak / loudest * 32767.0f : 0.0f;
    return score;
}

// A looping track read as 16-bit stereo, a window at a time.
class TrackStream final : public platform::SampleStream {
public:
    explicit TrackStream(std::shared_ptr<const Score> score) : drawing_(std::move(score)), dip_(drawing_.TheScore().warm) {}

    void Read(int16_t* out, size_t frames) override {
        const Score& score = drawing_.TheScore();
        while (frames > 0) {
            const size_t count = std::min({TrackDrawing::kWindow, score.frames - at_, frames});
            const std::array<std::vector<float>, 2>& w = drawing_.Draw(at_, count);
            for (size_t c = 0; c < 2; ++c)
                for (size_t i = 0; i < count; ++i)
                    out[2 * i + c] = static_cast<int16_t>(std::lround(dip_[c].Step(w[c][i] - score.mean[c]) * score.scale));
            out += 2 * count;
            frames -= count;
            at_ += count;
            // Round the loop the filter starts again as it did at the first frame.
            if (at_ == score.frames) {
                at_ = 0;
                dip_ = score.warm;
            }
        }
    }

private:
    TrackDrawing drawing_;
    std::array<Biquad, 2> dip_;
    size_t at_ = 0;
};

// ---- Cache ----------------------------------------------------------------------------------

using ClipPtr = std::shared_ptr<platform::AudioClip>;
using Made = std::shared_future<ClipPtr>;
using ClipMap = std::map<std::string, Made, std::less<>>;
using Task = std::packaged_task<ClipPtr()>;

ClipPtr ToClip(std::string_view name, std::vector<float> samples) {
    if (samples.empty()) return nullptr;
    return platform::AudioClip::FromFloat(std::string(name), SynthesizedSounds::kSampleRate, 1, std::move(samples));
}

using MusicTask = std::packaged_task<std::shared_ptr<const platform::AudioClip>()>;

// A thread making one track; `done` is set once it has let go of what it made.
struct MusicWorker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

// Every effect asked for or being made, the one track held, and the workers making them. A track
// is long, so only the latest one asked for is kept: asking for another lets go of it.
struct Cache {
    std::mutex mutex;
    ClipMap effects;
    std::string musicName;
    ClipPtr music;
    std::vector<std::thread> workers;
    std::vector<MusicWorker> musicWorkers;

    // Workers only fill clips, so at exit they are simply waited for.
    ~Cache() {
        for (std::thread& w : workers) w.join();
        for (MusicWorker& w : musicWorkers) w.thread.join();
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

// Holds `name` as the track unless it already is: a clip at once, its samples to come from the task
// returned (an empty one when the track is already held).
MusicTask ClaimMusic(Cache& cache, std::string_view name) {
    if (cache.music && cache.musicName == name) return {};
    MusicTask task([key = std::string(name)]() -> std::shared_ptr<const platform::AudioClip> {
#if defined(__EMSCRIPTEN__)
        // The page hands a whole track to the browser at once.
        return SynthesizedSounds::MakeMusic(key);
#else
        return SynthesizedSounds::MakeStreamedMusic(key);
#endif
    });
    cache.musicName = std::string(name);
    cache.music = platform::AudioClip::Later(cache.musicName, SynthesizedSounds::kSampleRate, 2,
                                             platform::AudioClip::Format::Int16, task.get_future().share());
    return task;
}

// A track is wanted seconds after it is asked for, while start-up and a level's build want every core
// now: its worker gives way to them.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    // Linux keeps a nice value per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

// Makes the track on a thread of its own (or here, where no thread can be started: a build without
// threads). Threads done with earlier tracks are joined first, so a long run does not pile them up.
void StartMusicWorker(Cache& cache, MusicTask made) {
    std::erase_if(cache.musicWorkers, [](MusicWorker& w) {
        if (!w.done->load()) return false;
        w.thread.join();
        return true;
    });
    auto task = std::make_shared<MusicTask>(std::move(made));
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        // The task goes before `done` is set: it shares the samples, which a later track lets go.
        std::thread thread([task, done]() mutable {
            LowerThisThreadsPriority();
            (*task)();
            task.reset();
            done->store(true);
        });
        cache.musicWorkers.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error&) {
        (*task)();
    }
}

}  // namespace

ClipPtr SynthesizedSounds::MakeEffect(std::string_view name) { return ToClip(name, EffectSamples(name)); }

ClipPtr SynthesizedSounds::MakeMusic(std::string_view name) {
    return platform::AudioClip::FromInt16(std::string(name), kSampleRate, 2, MusicSamples(name));
}

ClipPtr SynthesizedSounds::MakeStreamedMusic(std::string_view name) {
    const auto [style, transpose] = StyleFor(name);
    std::shared_ptr<const Score> score = ScoreFor(*style, transpose);
    const size_t frames = score->frames;
    return platform::AudioClip::Streamed(std::string(name), kSampleRate, 2, frames,
                                         [score = std::move(score)]() -> std::unique_ptr<platform::SampleStream> {
                                             return std::make_unique<TrackStream>(score);
                                         });
}

ClipPtr SynthesizedSounds::Effect(std::string_view name) { return Cached(TheCache().effects, name, MakeEffect); }

ClipPtr SynthesizedSounds::Music(std::string_view name) {
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);
    if (MusicTask task = ClaimMusic(cache, name); task.valid()) StartMusicWorker(cache, std::move(task));
    return cache.music;
}

std::vector<std::string_view> SynthesizedSounds::MusicNames() {
    std::vector<std::string_view> names;
    for (const Style& style : Styles()) names.push_back(style.name);
    return names;
}

void SynthesizedSounds::Prepare(std::string_view musicName) {
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);
    // The effects are short: one worker makes them all. The track, the longer work, gets its own.
    std::vector<Task> effects;
    for (std::string_view name : kEffectNames)
        if (Task task = Claim(cache.effects, name, MakeEffect); task.valid()) effects.push_back(std::move(task));
    if (!effects.empty())
        cache.workers.emplace_back([tasks = std::move(effects)]() mutable {
            for (Task& task : tasks) task();
        });
    if (musicName.empty()) return;
    if (MusicTask task = ClaimMusic(cache, musicName); task.valid()) StartMusicWorker(cache, std::move(task));
}

std::span<const std::string_view> SynthesizedSounds::EffectNames() { return kEffectNames; }

}  // namespace Drovane
