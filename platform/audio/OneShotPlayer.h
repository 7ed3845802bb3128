// A component that plays short overlapping effects through the audio system.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

// Plays clips once each, overlapping. A muted player still plays, at volume 0, so that switching
// sound off changes what is heard, never what the game does.
class OneShotPlayer final : public Behaviour<OneShotPlayer> {
public:
    // Volume of every effect, 0..1, times each call's scale.
    float volume = 1.0f;
    // Plays at volume 0 while set.
    bool mute = false;

    // Plays a clip once at volume × volumeScale; nothing while the player is switched off.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
};

}  // namespace platform
