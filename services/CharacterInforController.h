// One look of the roster: name (also its unlock key), price, colours, mesh and material.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Drovane {

// Sits on each character template and on each carousel instance. Created as a live instance, a
// free character stores itself as unlocked, and the instance's own material shows the lock state.
class CharacterInforController : public platform::Behaviour<CharacterInforController> {
public:
    // The character's name; also its unlock key in the progress store.
    std::string characterName;
    // Price in coins; 0 makes the character free.
    int characterPrice = 0;
    // Material colour while locked.
    glm::vec4 lockedColor{1.0f};
    // Material colour once unlocked.
    glm::vec4 unlockedColor{1.0f};
    // The renderer that holds the look: its mesh and its shared material.
    platform::Ref<platform::MeshRenderer> meshRenderer;

    // Price in coins.
    int CharacterPrice() const { return characterPrice; }
    // True exactly when the integer stored under characterName is 1.
    bool IsUnlocked() const;
    // The look's mesh (shared), or none.
    std::shared_ptr<platform::Mesh> CharacterMesh() const;
    // The look's shared material, or none.
    std::shared_ptr<platform::Material> CharacterMaterial() const;
    // Position of this instance in the roster (set by the carousel).
    int SequenceNumber() const { return sequenceNumber_; }
    // Sets SequenceNumber.
    void SetSequenceNumber(int number) { sequenceNumber_ = number; }
    // Moves the instance's world position by dir.
    void MoveByVector(const glm::vec3& dir);
    // Buys the character: stores it unlocked and flushes, plays the unlock sound, counts the price
    // off the wallet after 0.15 s and shows the unlocked colour.
    void Unlock();

    // A free character is stored unlocked (and flushed); the own material takes the lock colour.
    void OnCreated() override;

private:
    void ApplyLockColor();

    int sequenceNumber_ = 0;
};

}  // namespace Drovane
