// One-shot playback.
#include "platform/audio/OneShotPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace platform {

// Sends a clip to the backend at the clamped product of both volumes: 0.5 times a scale of 3 plays
// at 1.
void OneShotPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    const float v = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
    AudioSystem::Get().Backend().PlayOneShot(std::move(clip), v);
}

}  // namespace platform
