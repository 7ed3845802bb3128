// Plays the play scene's one-shot effects from per-kind lists of instances that are never destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"
#include "presentation/FloatingScoreController.h"
#include "presentation/SquareFadeController.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Drovane {

// Scene singleton. A free effect is one whose own active flag is off; a request takes the oldest
// free instance of its kind or clones the kind's template.
class EffectManager : public platform::Behaviour<EffectManager>, public platform::SceneSingleton<EffectManager> {
public:
    // Seconds a particle effect stays on after its request, whatever its own duration.
    static constexpr float kParticleLifetime = 2.0f;

    // --- Authored templates (each effect's object is what gets cloned) ---
    // Coin collected.
    platform::Ref<platform::ParticleEffect> collectCoinItemEffectTemplate;
    // Magnet collected.
    platform::Ref<platform::ParticleEffect> collectMagnetItemEffectTemplate;
    // Bullet hit.
    platform::Ref<platform::ParticleEffect> bulletExplodeEffectTemplate;
    // Tank crash.
    platform::Ref<platform::ParticleEffect> tankExplodeEffectTemplate;
    // Character burst; its particle mesh is replaced at every request.
    platform::Ref<platform::ParticleEffect> playerExplodeEffectTemplate;
    // Landing square.
    platform::Ref<SquareFadeController> squareFadeControllerTemplate;
    // Floating score text.
    platform::Ref<FloatingScoreController> floatingScoreTemplate;

    // --- Every instance ever cloned, per kind, in creation order; emptied when created ---
    // Coin effects.
    std::vector<platform::Ref<platform::ParticleEffect>> listCollectCoinItemEffect;
    // Magnet effects.
    std::vector<platform::Ref<platform::ParticleEffect>> listCollectMagnetItemEffect;
    // Bullet hit effects.
    std::vector<platform::Ref<platform::ParticleEffect>> listBulletExplodeEffect;
    // Tank explosions.
    std::vector<platform::Ref<platform::ParticleEffect>> listTankExplodeEffect;
    // Character bursts.
    std::vector<platform::Ref<platform::ParticleEffect>> listPlayerExplodeEffect;
    // Landing squares.
    std::vector<platform::Ref<SquareFadeController>> listSquareFadeController;
    // Floating score texts.
    std::vector<platform::Ref<FloatingScoreController>> listFloatingScore;

    // Coin item collected: a coin burst at pos for 2 s.
    void CreateCollectCoinItemEffect(const glm::vec3& pos);
    // Magnet item collected: a magnet burst at pos for 2 s.
    void CreateCollectMagnetItemEffect(const glm::vec3& pos);
    // Bullet hit: a burst at pos for 2 s.
    void CreateBulletExplodeEffect(const glm::vec3& pos);
    // Clones bullet bursts until `count` are pooled, so a volley's hits clone none.
    void ReserveBulletExplodeEffects(size_t count);
    // Clones collect bursts until `coins` and `magnets` are pooled, one for every item a level can place.
    void ReserveCollectItemEffects(size_t coins, size_t magnets);
    // Tank crash: an explosion at pos; rot is given only to a newly cloned explosion.
    void CreateTankExplodeEffect(const glm::vec3& pos, const glm::quat& rot);
    // Character burst: particles drawn as copies of mesh, at pos, for 2 s.
    void CreatePlayerObjectExplodeEffect(const glm::vec3& pos, const std::shared_ptr<platform::Mesh>& mesh,
                                         const glm::vec4& color = glm::vec4(1.0f));
    // Landing on a tile: a square at pos, attached to parent while it fades.
    void CreateSquarefadeEffect(const glm::vec3& pos, platform::Transform* parent);
    // Points changed from `before` to `after` on a landing at pos: the change floats up from there (none if equal).
    void CreateFloatingScore(const glm::vec3& pos, int before, int after);
    // Plays the effect from its start, waits 2 s and switches it off.
    platform::Routine CRPlayParticle(platform::Ref<platform::ParticleEffect> par);

    // Registers as the scene's effect manager and starts with empty lists.
    void OnCreated() override;
    // Clears Instance if it is this one.
    void OnDestroyed() override;

private:
    // Clones the template at the origin until the list holds `count`.
    static void ReserveParticles(std::vector<platform::Ref<platform::ParticleEffect>>& list,
                                 const platform::Ref<platform::ParticleEffect>& original, size_t count);
    platform::ParticleEffect* TakeParticle(std::vector<platform::Ref<platform::ParticleEffect>>& list,
                                           const platform::Ref<platform::ParticleEffect>& original,
                                           const glm::vec3& clonePos, const glm::quat& cloneRot);
    void PlayAt(platform::ParticleEffect* effect, const glm::vec3& pos);
};

}  // namespace Drovane
