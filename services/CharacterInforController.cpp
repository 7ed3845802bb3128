// One roster look: its stored unlock state, its purchase and its lock colour.
#include "services/CharacterInforController.h"

#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace Drovane {

bool CharacterInforController::IsUnlocked() const { return platform::PlayerPrefs::GetInt(characterName, 0) == 1; }

std::shared_ptr<platform::Mesh> CharacterInforController::CharacterMesh() const {
    const platform::MeshRenderer* renderer = meshRenderer.Get();
    return renderer ? renderer->mesh : nullptr;
}

// Hands out the shared material, whereas the lock colour is written to Material(), so tinting one
// instance leaves the look returned here alone.
std::shared_ptr<platform::Material> CharacterInforController::CharacterMaterial() const {
    const platform::MeshRenderer* renderer = meshRenderer.Get();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

void CharacterInforController::MoveByVector(const glm::vec3& dir) {
    transform().SetPosition(transform().Position() + dir);
}

// The caller decides whether the purchase is allowed: neither the balance nor an earlier unlock is
// checked here, and a second call would charge the price again.
void CharacterInforController::Unlock() {
    platform::PlayerPrefs::SetInt(characterName, 1);
    platform::PlayerPrefs::Save();
    if (ServicesManager* services = ServicesManager::Instance()) {
        if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(SoundId::Unlock);
        // The wallet runs the removal as its own routine, so the stored total still holds the
        // price when this returns; SpendableTotalCoins is the count that allows for removals still
        // running.
        if (CoinManager* coins = services->GetCoinManager()) coins->RemoveTotalCoins(characterPrice, 0.15f);
    }
    if (platform::MeshRenderer* renderer = meshRenderer.Get()) renderer->Material().color = unlockedColor;
}

void CharacterInforController::OnCreated() {
    if (characterPrice == 0) {
        // Must come before ApplyLockColor, which reads the stored state back through IsUnlocked;
        // otherwise a free character would show lockedColor the first time it is created.
        platform::PlayerPrefs::SetInt(characterName, 1);
        platform::PlayerPrefs::Save();
    }
    ApplyLockColor();
}

void CharacterInforController::ApplyLockColor() {
    if (platform::MeshRenderer* renderer = meshRenderer.Get())
        renderer->Material().color = IsUnlocked() ? unlockedColor : lockedColor;
}

}  // namespace Drovane
