// The play scene's controller: plans the course, places it piece by piece and runs the level's states.
#include "core/IngameManager.h"

#include "core/Character.h"
#include "core/CoursePlacement.h"
#include "core/DataManager.h"
#include "core/GameScreens.h"
#include "core/LevelServices.h"
#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "core/TankSection.h"
#include "core/WallPlacement.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace Drovane {

using platform::Engine;

// Drives one level from its first frame to its end screen. OnStarted picks the level record, lets
// PlanCourse draw the random plans, and then has CreateNextPlatform use them up in order, moving
// nextPlatformPos_ forward with each piece. Play begins with a delayed PlayingGame; deaths,
// revives and completion then each set a state through SetIngameState, which raises this event,
// and queue a screen through CRShowViewWithDelay. The isRevived_ flag links these steps: it limits
// the revive offer and tells PlayingGame whether to start the music or resume it.
platform::Event<IngameState>& IngameManager::IngameStateChanged(Engine& engine) {
    // Kept by the engine, not the scene: subscribers from surviving objects keep their place.
    return engine.Instances().Value<platform::Event<IngameState>>();
}

void IngameManager::OnCreated() { RegisterInstance(this); }

void IngameManager::OnDestroyed() { UnregisterInstance(this); }

void IngameManager::SetIngameState(IngameState state) {
    // Setting the current state again raises nothing. The field starts as Ingame_GameOver, so the
    // first PlayingGame counts as a change and is announced.
    if (state == ingameState_) return;
    // Stored before the event is raised, so a handler that calls GetIngameState already reads the
    // new state.
    ingameState_ = state;
    IngameStateChanged(Owner().GetEngine()).Raise(state);
}

const LevelConfiguration* IngameManager::ChooseLevelConfiguration(const std::vector<LevelConfiguration>& list,
                                                                  int level) {
    // MaxLevel is exclusive: with records 1 to 10 and 10 to 20, level 10 belongs to the second.
    // Where ranges overlap, the earlier record wins.
    for (const LevelConfiguration& c : list)
        if (c.MinLevel() <= level && level < c.MaxLevel()) return &c;
    // No record covers the level: the last record stands in, so every reachable level is playable.
    return list.empty() ? nullptr : &list.back();
}

void IngameManager::OnStarted() {
    platform::Time::SetTargetFrameRate(60);
    DataManager::ResetDatas();
    if (LevelServices* services = LevelServices::Find(Owner().GetEngine())) services->ResetCollectedCoins();
    StartRoutine(CRShowViewWithDelay(ViewType::INGAME_VIEW, 0.0f));
    isRevived_ = false;
    // The finish must be inactive before any platform is placed, because CreateNextPlatform takes
    // an active finish as a sign that the tank section is already there.
    if (platform::GameObject* finish = finishPlatformTrans.Get()) finish->SetActive(false);
    if (TankSection* tank = tankController.Get()) tank->Owner().SetActive(false);

    Character* player = Character::Find(Owner().GetEngine());
    // The course starts at the character's own position, or at the origin when there is no
    // character.
    nextPlatformPos_ = player ? player->transform().Position() : glm::vec3(0.0f);
    platformParamsIndex_ = 0;
    // CreateNextPlatform and CountPlayerJump both check for an empty colour list before they use
    // this index.
    groundColorsIndex_ = platform::Random::Range(0, static_cast<int>(listGroundColors.size()));

    // A nonzero testingLevel replaces the saved level here and also keeps CompletedLevel from
    // storing progress.
    currentLevel_ = testingLevel != 0 ? testingLevel : SavedProgress::SavedLevel();
    currentLevelConfigs_ = ChooseLevelConfiguration(listLevelConfiguration, currentLevel_);
    if (currentLevelConfigs_) {
        const LevelConfiguration& config = *currentLevelConfigs_;
        backgroundMusic_ = config.BackgroundMusicClip();
        if (backgroundMaterial) {
            backgroundMaterial->SetColor("_TopColor", config.BackgroundTopColor());
            backgroundMaterial->SetColor("_BottomColor", config.BackgroundBottomColor());
        }
        PlayerParams playerParams;
        // Must run before the pools are reserved, the character gets its parameters and the loop
        // below places platforms, since all of them read what it draws.
        PlanCourse(config, playerParams, listPlatformParams_, listWallParams_);
        // Pools filled now, from the plan, so placing the course and the walls in play clones nothing.
        if (CoursePlacement* course = CoursePlacement::Find(Owner().GetEngine()))
            course->ReserveFor(listPlatformParams_, initialPlatformAmount);
        if (WallPlacement* walls = WallPlacement::Find(Owner().GetEngine())) walls->ReserveFor(listWallParams_);
        if (player) player->SetPlayerParams(playerParams);
    }

    // A short plan runs on into the tank section: with 8 platforms and an amount of 10, the ninth
    // call places tank, walls and finish, and the tenth returns at once.
    for (int i = 0; i < initialPlatformAmount; ++i) CreateNextPlatform();
    Invoke([this] { PlayingGame(); }, 0.15f);
}

void IngameManager::PlanCourse(const LevelConfiguration& config, PlayerParams& playerParams,
                               std::vector<PlatformParams>& platforms, std::vector<WallParams>& walls) {
    // The draws share one random sequence, so adding, removing or moving one changes the values
    // that all later draws receive.
    playerParams.SetPlayerJumpingPoints(
        platform::Random::Range(config.MinPlayerJumpingPoints(), config.MaxPlayerJumpingPoints()));

    const int platformCount = platform::Random::Range(config.MinPlatformAmount(), config.MaxPlatformAmount());
    platforms.clear();
    for (int i = 0; i < platformCount; ++i) {
        PlatformParams p;
        // Indices 0 to 2 are flagged, so the course opens with up to three empty platforms.
        p.SetEmptyPlatform(i <= 2);
        p.SetLastPlatform(i == platformCount - 1);
        p.SetHorizontalDeviation(
            platform::Random::Range(config.MinHorizontalDeviation(), config.MaxHorizontalDeviation()));
        p.SetGroundAmount(
            platform::Random::Range(config.MinGroundAmountPerPlatform(), config.MaxGroundAmountPerPlatform()));
        // From here on values are handed over undrawn, so these lines take nothing from the random
        // sequence.
        p.SetDisableGroundFrequency(config.DisableGroundFrequency());
        p.SetMinPointAmount(config.MinPointAmount());
        p.SetMaxPointAmount(config.MaxPointAmount());
        // The plan refers to the record's own lists, so the record must neither move nor be
        // destroyed while plans are in use; in OnStarted it is an element of
        // listLevelConfiguration, which must not be resized afterwards.
        p.SetListObstacleConfiguration(&config.ListObstacleConfiguration());
        p.SetListBoosterConfiguration(&config.ListBoosterConfiguration());
        p.SetListTrapConfiguration(&config.ListTrapConfiguration());
        platforms.push_back(p);
    }

    const int wallCount = platform::Random::Range(config.MinWallAmount(), config.MaxWallAmount());
    walls.clear();
    for (int i = 0; i < wallCount; ++i) {
        WallParams w;
        w.SetWallHealthAmount(platform::Random::Range(config.MinWallHealthAmount(), config.MaxWallHealthAmount()));
        w.SetCoinItemAmount(platform::Random::Range(config.MinCoinItemAmount(), config.MaxCoinItemAmount()));
        w.SetMagnetItemFrequency(config.MagnetItemFrequency());
        // The first wall is only flagged as empty; its health and coins were still drawn above,
        // which keeps the sequence the same for the walls after it.
        w.SetEmptyWall(i == 0);
        walls.push_back(w);
    }
}

void IngameManager::CreateNextPlatform() {
    if (platformParamsIndex_ < static_cast<int>(listPlatformParams_.size())) {
        const PlatformParams& plan = listPlatformParams_[static_cast<size_t>(platformParamsIndex_)];
        if (CoursePlacement* course = CoursePlacement::Find(Owner().GetEngine())) {
            const glm::vec4* color =
                listGroundColors.empty() ? nullptr : &listGroundColors[static_cast<size_t>(groundColorsIndex_)];
            course->PlacePlatform(plan, nextPlatformPos_, groundMaterial, color);
        }
        ++platformParamsIndex_;
        // Platforms stand 10 apart along z, so plan i lies 10 · i beyond the start.
        nextPlatformPos_ += glm::vec3(0.0f, 0.0f, 10.0f);
        return;
    }
    platform::GameObject* finish = finishPlatformTrans.Get();
    // The tank section is placed once; further calls end here.
    if (tankSectionPlaced_ || (finish && finish->ActiveSelf())) return;
    tankSectionPlaced_ = true;
    // The position is already 10 past the last platform. With 20 platforms from z = 0, the last is
    // at 190, this moves 200 to 207, and the tank stands at 202.
    nextPlatformPos_ += glm::vec3(0.0f, 0.0f, 7.0f);
    if (TankSection* tank = tankController.Get()) {
        tank->Owner().SetActive(true);
        tank->UpdateTankModel();
        tank->transform().SetPosition(nextPlatformPos_ - glm::vec3(0.0f, 0.0f, 5.0f));
    }
    WallPlacement* walls = WallPlacement::Find(Owner().GetEngine());
    for (const WallParams& plan : listWallParams_) {
        glm::vec3 placedAt;
        // placedAt is read only after PlaceWall returned true; on the other path it may hold no
        // value.
        if (!walls || !walls->PlaceWall(plan, nextPlatformPos_, placedAt)) {
            // Without a wall template the course still keeps its spacing up to the finish.
            nextPlatformPos_ += glm::vec3(0.0f, 0.0f, 30.0f);
            continue;
        }
        // Steps on from where the wall was actually put, not from where it was asked for, so a
        // shift made by PlaceWall carries over to the next wall.
        nextPlatformPos_ = placedAt + glm::vec3(0.0f, 0.0f, 30.0f);
    }
    if (finish) {
        // Half a wall step back: after a last wall at z = 267 the position is 297 and the finish
        // goes to 282.
        finish->transform().SetPosition(nextPlatformPos_ - glm::vec3(0.0f, 0.0f, 15.0f));
        finish->transform().SetForward({0.0f, 0.0f, 1.0f});
        finish->SetActive(true);
    }
}

void IngameManager::CountPlayerJump() {
    ++currentJumpCount_;
    // The count is raised before this test, so with a threshold of 10 the tenth landing passes and
    // counting restarts from 0.
    if (currentJumpCount_ != jumpCountToChangeColor) return;
    currentJumpCount_ = 0;
    // Also guards the remainder below against dividing by zero.
    if (listGroundColors.empty()) return;
    // Wraps round, so with 4 colours index 3 is followed by 0. Platforms placed later take the new
    // colour too, as CreateNextPlatform reads the same index.
    groundColorsIndex_ = (groundColorsIndex_ + 1) % static_cast<int>(listGroundColors.size());
    const glm::vec4 color = listGroundColors[static_cast<size_t>(groundColorsIndex_)];
    if (CoursePlacement* course = CoursePlacement::Find(Owner().GetEngine())) course->ChangeGroundColor(color);
}

void IngameManager::PlayingGame() {
    SetIngameState(IngameState::Ingame_Playing);
    LevelServices* services = LevelServices::Find(Owner().GetEngine());
    if (!isRevived_) {
        if (services) services->PlayMusic(backgroundMusic_, 0.5f);
    } else {
        // Revive had brought up its own screen, so the in-game one must be shown again; on a first
        // start OnStarted has already queued it.
        StartRoutine(CRShowViewWithDelay(ViewType::INGAME_VIEW, 0.0f));
        if (services) services->ResumeMusic(0.5f);
    }
}

void IngameManager::HandlePlayerDied() {
    // SetContinueGame sets the flag, so a second death in the same level skips the offer and fails
    // the level.
    if (!isRevived_) {
        const LevelServices* services = LevelServices::Find(Owner().GetEngine());
        if (services && services->IsRewardedVideoAdReady()) {
            Revive();
            return;
        }
    }
    SetIngameState(IngameState::Ingame_GameOver);
    StartRoutine(CRShowViewWithDelay(ViewType::ENDGAME_VIEW, 1.0f));
    if (LevelServices* services = LevelServices::Find(Owner().GetEngine())) services->EndLevelMusic(0.5f, false);
}

void IngameManager::Revive() {
    SetIngameState(IngameState::Ingame_Revive);
    StartRoutine(CRShowViewWithDelay(ViewType::REVIVE_VIEW, 1.0f));
    if (LevelServices* services = LevelServices::Find(Owner().GetEngine())) services->PauseMusic(0.5f);
}

void IngameManager::SetContinueGame() {
    // Set before the delayed call, because PlayingGame reads it to choose between starting and
    // resuming the music.
    isRevived_ = true;
    Invoke([this] { PlayingGame(); }, 0.05f);
}

void IngameManager::GameOver() {
    SetIngameState(IngameState::Ingame_GameOver);
    StartRoutine(CRShowViewWithDelay(ViewType::ENDGAME_VIEW, 0.25f));
    if (LevelServices* services = LevelServices::Find(Owner().GetEngine())) services->EndLevelMusic(0.5f, false);
}

void IngameManager::CompletedLevel() {
    SetIngameState(IngameState::Ingame_CompleteLevel);
    StartRoutine(CRShowViewWithDelay(ViewType::ENDGAME_VIEW, 1.0f));
    if (LevelServices* services = LevelServices::Find(Owner().GetEngine())) services->EndLevelMusic(0.5f, true);
    for (const auto& effect : confettiEffects)
        if (platform::ParticleEffect* e = effect.Get()) e->Play();
    // A test run leaves both the saved level and the leaderboard untouched.
    if (testingLevel == 0) {
        // An absent saved level is level 1, as the play scene read it, so completing it stores 2.
        SavedProgress::StoreNextLevel();
        // The entry carries the level just stored, and only a registered player has one.
        if (!platform::PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME).empty())
            if (LevelServices* services = LevelServices::Find(Owner().GetEngine()))
                services->SetPlayerLeaderboardData();
    }
}

const TankParamsConfiguration* IngameManager::GetTankParamsConfiguration() const {
    // Searches anew on each call, so a level set through SetCurrentLevel takes effect here, while
    // currentLevelConfigs_ keeps the record chosen at the start.
    for (const TankParamsConfiguration& c : listTankParamsConfiguration)
        if (c.MinLevel() <= currentLevel_ && currentLevel_ < c.MaxLevel()) return &c;
    return listTankParamsConfiguration.empty() ? nullptr : &listTankParamsConfiguration.back();
}

platform::Routine IngameManager::CRShowViewWithDelay(ViewType viewType, float delay) {
    // The screens are looked up after the wait, so the call reaches whichever instance exists
    // then, or is dropped when there is none.
    co_await platform::WaitSeconds(delay);
    if (GameScreens* screens = GameScreens::Find(Owner().GetEngine())) screens->OnShowView(viewType);
}

}  // namespace Drovane
