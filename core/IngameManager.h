// The play scene's controller: course plan, level state, endings and the ground's colour cycle.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameEnums.h"
#include "core/LevelConfiguration.h"
#include "core/PlatformParams.h"
#include "core/PlayerParams.h"
#include "core/TankParamsConfiguration.h"
#include "core/WallParams.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"

namespace platform {
class AudioClip;
}

namespace Drovane {

class TankSection;

// One per play scene (scene singleton). Plans the whole course at its first frame, places the
// platforms ahead of the character, owns IngameState and ends the level.
class IngameManager : public platform::Behaviour<IngameManager>, public platform::SceneSingleton<IngameManager> {
public:
    // Raised with the new state on every change of IngameState; one per engine, so it outlives every
    // scene and keeps its handlers' order across them.
    static platform::Event<IngameState>& IngameStateChanged(platform::Engine& engine);

    // --- Authored fields (set by the scene's builder) ---
    int testingLevel = 0;
    float reviveWaitTime = 5.0f;
    int initialPlatformAmount = 10;
    int jumpCountToChangeColor = 10;
    std::vector<glm::vec4> listGroundColors;
    std::vector<LevelConfiguration> listLevelConfiguration;
    std::vector<TankParamsConfiguration> listTankParamsConfiguration;
    std::shared_ptr<platform::Material> backgroundMaterial;
    std::shared_ptr<platform::Material> groundMaterial;
    platform::Ref<TankSection> tankController;  // hidden until the course is fully placed
    platform::ObjectRef finishPlatformTrans;
    std::vector<platform::Ref<platform::ParticleEffect>> confettiEffects;

    // The current state of the level.
    IngameState GetIngameState() const { return ingameState_; }
    // Seconds the revive offer waits.
    float ReviveWaitTime() const { return reviveWaitTime; }
    // The level being played.
    int CurrentLevel() const { return currentLevel_; }
    void SetCurrentLevel(int level) { currentLevel_ = level; }
    // True once the character was revived in this level.
    bool IsRevived() const { return isRevived_; }
    void SetIsRevived(bool revived) { isRevived_ = revived; }

    // Enters Ingame_Playing (delayed call after scene start and after a paid revive).
    void PlayingGame();
    // Offers the revive: Ingame_Revive, the revive screen 1 s later, music paused.
    void Revive();
    // Ends the level as failed from elsewhere (tank crash, declined revive): end screen after 0.25 s.
    void GameOver();
    // Ends the level as completed: end screen after 1 s, confetti, next level stored.
    void CompletedLevel();
    // The character died on the course: revive offer when possible, else a failed level.
    void HandlePlayerDied();
    // A rewarded ad paid out during the revive offer: play resumes 0.05 s later.
    void SetContinueGame();
    // Counts one landing; every jumpCountToChangeColor landings the ground colour sweeps forward.
    void CountPlayerJump();
    // Places the next planned platform, or the tank section once the platforms are all placed.
    void CreateNextPlatform();
    // The tank record for CurrentLevel (the last record when none covers it).
    const TankParamsConfiguration* GetTankParamsConfiguration() const;

    // The plans, in course order (read by tests and tools).
    const std::vector<PlatformParams>& PlatformPlans() const { return listPlatformParams_; }
    const std::vector<WallParams>& WallPlans() const { return listWallParams_; }
    // The level record chosen at scene start, or nullptr.
    const LevelConfiguration* CurrentLevelConfigs() const { return currentLevelConfigs_; }
    // Where the next piece of the course goes.
    const glm::vec3& NextPlatformPos() const { return nextPlatformPos_; }
    // Index of the current ground colour.
    int GroundColorsIndex() const { return groundColorsIndex_; }

    // Picks the first record whose half-open range holds `level`; falls back to the last record when
    // none does (so no reachable level is unplayable); nullptr only for an empty list.
    static const LevelConfiguration* ChooseLevelConfiguration(const std::vector<LevelConfiguration>& list, int level);

    // Draws the whole course plan from a level record, in the level's fixed draw order: jumping
    // points, platform count, per platform deviation then ground amount, wall count, per wall health
    // then coins. The plans' frequency lists point into `config`.
    static void PlanCourse(const LevelConfiguration& config, PlayerParams& playerParams,
                           std::vector<PlatformParams>& platforms, std::vector<WallParams>& walls);

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void SetIngameState(IngameState state);
    platform::Routine CRShowViewWithDelay(ViewType viewType, float delay);

    int currentLevel_ = 0;
    bool isRevived_ = false;
    IngameState ingameState_ = IngameState::Ingame_GameOver;
    std::vector<PlatformParams> listPlatformParams_;
    std::vector<WallParams> listWallParams_;
    const LevelConfiguration* currentLevelConfigs_ = nullptr;
    std::shared_ptr<platform::AudioClip> backgroundMusic_;
    glm::vec3 nextPlatformPos_{0.0f};
    int platformParamsIndex_ = 0;
    int groundColorsIndex_ = 0;
    int currentJumpCount_ = 0;
    bool tankSectionPlaced_ = false;
};

}  // namespace Drovane
