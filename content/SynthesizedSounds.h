// The game's sound effects and level music, synthesised in code once per process.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Drovane {

// Mono float clips at 44100 Hz, shared by name: asking twice gives the same clip.
class SynthesizedSounds {
public:
    static constexpr int kSampleRate = 44100;

    // The effect named after its sound-service slot ("button", "collectCoinItem", ...); null for an unknown name.
    static std::shared_ptr<platform::AudioClip> Effect(std::string_view name);
    // A seamless looping track for a level band's music name; a name without its own track still
    // gets a steady one of its own, derived from the name.
    static std::shared_ptr<platform::AudioClip> Music(std::string_view name);
    // A freshly made effect, bypassing the cache (for measuring); null for an unknown name.
    static std::shared_ptr<platform::AudioClip> MakeEffect(std::string_view name);
    // A freshly made music track, bypassing the cache (for measuring).
    static std::shared_ptr<platform::AudioClip> MakeMusic(std::string_view name);
    // Every effect name, in the sound service's slot order.
    static std::span<const std::string_view> EffectNames();
};

}  // namespace Drovane
