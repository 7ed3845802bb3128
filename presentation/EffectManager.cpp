// One-shot effects handed out from per-kind lists: the oldest switched-off instance wins, else a clone.
#include "presentation/EffectManager.h"

namespace Drovane {

namespace {

// glm takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The first instance of the list whose own active flag is off, or nullptr.
template <class T>
T* FirstFree(const std::vector<platform::Ref<T>>& list) {
    // Clones are appended at the end, so the first match is the oldest. Empty references are
    // passed over.
    for (const platform::Ref<T>& ref : list)
        if (T* item = ref.Get())
            if (!item->Owner().ActiveSelf()) return item;
    return nullptr;
}

// Clones the template's object at the pose, switches the clone off and appends it; nullptr without a template.
template <class T>
T* CloneInto(std::vector<platform::Ref<T>>& list, const platform::Ref<T>& original, const glm::vec3& pos,
             const glm::quat& rot) {
    const T* source = original.Get();
    if (!source) return nullptr;
    // The clone is made in the template's own engine, which lets this helper work without a
    // manager.
    platform::GameObject* clone = source->Owner().GetEngine().Instantiate(source->Owner(), pos, rot);
    if (!clone) return nullptr;
    T* item = clone->GetComponent<T>();
    // Off means free, so a clone made in advance waits in the list until a request switches it on.
    clone->SetActive(false);
    list.emplace_back(item);
    return item;
}

// The oldest free instance of the list (else a new clone) placed at pos and switched on; nullptr without a template.
template <class T>
T* TakeAt(std::vector<platform::Ref<T>>& list, const platform::Ref<T>& original, const glm::vec3& pos) {
    T* item = FirstFree(list);
    if (!item) item = CloneInto(list, original, pos, kNoRotation);
    if (!item) return nullptr;
    // A reused instance still stands where it was last shown, so it is moved before it is switched
    // on.
    item->transform().SetPosition(pos);
    item->Owner().SetActive(true);
    return item;
}

}  // namespace

void EffectManager::OnCreated() {
    RegisterInstance(this);
    // Clones reserved before this point would be dropped from the lists, so reserving has to come
    // after creation.
    listCollectCoinItemEffect.clear();
    listCollectMagnetItemEffect.clear();
    listBulletExplodeEffect.clear();
    listTankExplodeEffect.clear();
    listPlayerExplodeEffect.clear();
    listSquareFadeController.clear();
    listFloatingScore.clear();
}

void EffectManager::OnDestroyed() { UnregisterInstance(this); }

// Hands the effect back still switched off. The pose reaches only a new clone; PlayAt sets the
// position of a reused one and takes it out of the free ones by switching it on.
platform::ParticleEffect* EffectManager::TakeParticle(std::vector<platform::Ref<platform::ParticleEffect>>& list,
                                                      const platform::Ref<platform::ParticleEffect>& original,
                                                      const glm::vec3& clonePos, const glm::quat& cloneRot) {
    if (platform::ParticleEffect* free = FirstFree(list)) return free;
    return CloneInto(list, original, clonePos, cloneRot);
}

void EffectManager::ReserveParticles(std::vector<platform::Ref<platform::ParticleEffect>>& list,
                                     const platform::Ref<platform::ParticleEffect>& original, size_t count) {
    if (!original.Get()) return;
    list.reserve(count);
    // The size counts busy instances as well as free ones, so this tops up to a total: with 3 in
    // the list and a count of 5 it clones 2, and a repeated call clones none. A failed clone ends
    // the loop, which could otherwise run forever on a list that no longer grows.
    while (list.size() < count)
        if (!CloneInto(list, original, glm::vec3(0.0f), kNoRotation)) return;
}

void EffectManager::ReserveBulletExplodeEffects(size_t count) {
    ReserveParticles(listBulletExplodeEffect, bulletExplodeEffectTemplate, count);
}

void EffectManager::ReserveCollectItemEffects(size_t coins, size_t magnets) {
    ReserveParticles(listCollectCoinItemEffect, collectCoinItemEffectTemplate, coins);
    ReserveParticles(listCollectMagnetItemEffect, collectMagnetItemEffectTemplate, magnets);
}

// A null effect, as a kind without a template gives, makes the request do nothing. The object is
// placed and switched on before the routine plays it, and the routine belongs to this manager
// rather than to the effect.
void EffectManager::PlayAt(platform::ParticleEffect* effect, const glm::vec3& pos) {
    if (!effect) return;
    effect->transform().SetPosition(pos);
    effect->Owner().SetActive(true);
    StartRoutine(CRPlayParticle(effect));
}

void EffectManager::CreateCollectCoinItemEffect(const glm::vec3& pos) {
    PlayAt(TakeParticle(listCollectCoinItemEffect, collectCoinItemEffectTemplate, pos, kNoRotation), pos);
}

void EffectManager::CreateCollectMagnetItemEffect(const glm::vec3& pos) {
    PlayAt(TakeParticle(listCollectMagnetItemEffect, collectMagnetItemEffectTemplate, pos, kNoRotation), pos);
}

void EffectManager::CreateBulletExplodeEffect(const glm::vec3& pos) {
    PlayAt(TakeParticle(listBulletExplodeEffect, bulletExplodeEffectTemplate, pos, kNoRotation), pos);
}

void EffectManager::CreateTankExplodeEffect(const glm::vec3& pos, const glm::quat& rot) {
    // A reused explosion keeps the rotation it was cloned with.
    PlayAt(TakeParticle(listTankExplodeEffect, tankExplodeEffectTemplate, pos, rot), pos);
}

void EffectManager::CreatePlayerObjectExplodeEffect(const glm::vec3& pos, const std::shared_ptr<platform::Mesh>& mesh,
                                                    const glm::vec4& color) {
    // The effect is taken apart from PlayAt so that mesh and colour can be set while it is still
    // off, before it plays.
    platform::ParticleEffect* effect =
        TakeParticle(listPlayerExplodeEffect, playerExplodeEffectTemplate, glm::vec3(0.0f), kNoRotation);
    // The character bursts into copies of its own shape in its own colours, whatever the instance drew last time.
    if (effect) {
        effect->particleMesh = mesh;
        // Alpha is forced to 1, so a see-through colour still gives solid pieces.
        effect->startColor = glm::vec4(glm::vec3(color), 1.0f);
    }
    PlayAt(effect, pos);
}

void EffectManager::CreateSquarefadeEffect(const glm::vec3& pos, platform::Transform* parent) {
    // The square gets its parent only after it has been placed and switched on. CRPlayParticle has
    // no part in it, so the 2 s limit does not apply here.
    if (SquareFadeController* square = TakeAt(listSquareFadeController, squareFadeControllerTemplate, pos))
        square->ScaleAndFadeOut(parent);
}

void EffectManager::CreateFloatingScore(const glm::vec3& pos, int before, int after) {
    const ScoreLook look = FloatingScoreController::LookOf(before, after);
    // Checked before an instance is taken, so an unchanged score neither clones nor switches on
    // anything.
    if (look.text.empty()) return;
    if (FloatingScoreController* score = TakeAt(listFloatingScore, floatingScoreTemplate, pos)) score->Show(look);
}

// Holds a reference instead of a pointer and looks it up again after the wait, because the effect
// may be gone by then.
platform::Routine EffectManager::CRPlayParticle(platform::Ref<platform::ParticleEffect> par) {
    if (platform::ParticleEffect* effect = par.Get()) effect->Play();
    co_await platform::WaitSeconds(kParticleLifetime);
    // Switching it off is also what returns it to its list as free for the next request.
    if (platform::ParticleEffect* effect = par.Get()) effect->Owner().SetActive(false);
}

}  // namespace Drovane
