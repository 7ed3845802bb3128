// The game's sound effects and level music, synthesised in code once per process (optionally ahead, on workers).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Drovane {

// Effects are mono float clips at 44100 Hz, shared by name: asking twice gives the same clip. Music
// is 16-bit stereo, and only the latest track asked for is held (a level plays one band's music).
class SynthesizedSounds {
public:
    static constexpr int kSampleRate = 44100;

    // The effect named after its sound-service slot ("button", "collectCoinItem", ...); null for an unknown name.
    static std::shared_ptr<platform::AudioClip> Effect(std::string_view name);
    // A seamless looping track for a level band's music name, in two sections with a lead; a name
    // without its own track still gets a steady one of its own, derived from the name. Returned at
    // once: it is readied on a worker and arrives later (AudioClip::Ready), as a streamed clip on a
    // desktop and a held one on the page. Asking for another name lets go of this one.
    static std::shared_ptr<platform::AudioClip> Music(std::string_view name);
    // A freshly made effect, bypassing the cache (for measuring); null for an unknown name.
    static std::shared_ptr<platform::AudioClip> MakeEffect(std::string_view name);
    // A freshly made music track, bypassing the cache (for measuring): every sample held.
    static std::shared_ptr<platform::AudioClip> MakeMusic(std::string_view name);
    // The same track made as it is read (AudioClip::Streamed): the very same samples, a few
    // thousand frames held at a time instead of the whole track; making it draws the track through
    // twice ahead to find the figures its finish needs.
    static std::shared_ptr<platform::AudioClip> MakeStreamedMusic(std::string_view name);
    // Starts making every effect and the named track (none for "") on worker threads, so the first
    // asks find them made; an ask for an effect still being made waits for it. The clips are the same as
    // made on demand.
    static void Prepare(std::string_view musicName);
    // Every effect name, in the sound service's slot order.
    static std::span<const std::string_view> EffectNames();
    // Every music name with a track of its own: the names levels.json may use.
    static std::vector<std::string_view> MusicNames();
};

}  // namespace Drovane
