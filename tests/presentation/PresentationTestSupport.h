// A bare play scene for the presentation suites: an engine at a fixed frame time and a real character.
#pragma once

#include <glm/glm.hpp>

#include "content/InterfaceLinks.h"
#include "core/GameEnums.h"
#include "core/IngameManager.h"
#include "core/PlayerParams.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"

namespace kxtest {

// Owns the engine and the memory store; the character is the real one, bouncing on arcs with no ground
// under them, so each run is one arc forward, half a second of falling (still living), then death.
class PresentationScene {
public:
    explicit PresentationScene(float dt = 1.0f / 64.0f) : dt_(dt) {
        platform::PlayerPrefs::Install(&store_);
        Drovane::LinkGameInterfaces(engine);
    }
    ~PresentationScene() { platform::PlayerPrefs::Install(nullptr); }

    platform::Engine engine;

    // The frame time every Tick uses.
    float Dt() const { return dt_; }
    // Runs n frames.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt_);
    }
    // A character at pos whose arcs take arcPoints + 1 frames and rise `height` at their top half-way.
    Drovane::PlayerController* SpawnPlayer(const glm::vec3& pos, int arcPoints, int height = 15) {
        platform::GameObject* o = engine.CreateObject("Player");
        o->transform().SetPosition(pos);
        auto* player = o->AddComponent<Drovane::PlayerController>(
            [&](Drovane::PlayerController& p) { p.bouncingHeight = height; });
        Drovane::PlayerParams params;
        params.SetPlayerJumpingPoints(arcPoints);
        player->SetPlayerParams(params);
        return player;
    }
    // The level enters play: the character starts living and bouncing from inside the event.
    void StartPlaying() {
        Drovane::IngameManager::IngameStateChanged(engine).Raise(Drovane::IngameState::Ingame_Playing);
    }

private:
    float dt_;
    platform::MemoryProgressStore store_;
};

}  // namespace kxtest
