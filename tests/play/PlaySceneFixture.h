// A play scene built from the shipped content, with level data a test can shape before the first frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "course/PoolManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "services/AdManager.h"
#include "services/AdProvider.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace kxplay {

// An ad provider whose rewarded video is always ready (the shipped placeholder never has one).
class ReadyAdProvider : public platform::Behaviour<ReadyAdProvider, Drovane::AdProvider> {
public:
    void LoadAndShowBanner(float) override {}
    void HideBanner() override {}
    void RequestInterstitialAd() override {}
    bool IsInterstitialAdReady() const override { return false; }
    void ShowInterstitialAd(float) override {}
    void RequestRewardedAd() override {}
    bool IsRewardedAdReady() const override { return true; }
    void ShowRewardedAd(float) override {}
};

// A plain, fully predictable level: centred one-tile platforms worth `points` each, nothing else.
inline Drovane::LevelConfiguration PlainLevel(int platforms, int jumpingPoints = 55, int points = 3) {
    Drovane::LevelConfiguration c;
    c.minLevel = 1;
    c.maxLevel = 1000000;
    c.minPlatformAmount = platforms;
    c.maxPlatformAmount = platforms + 1;
    c.minPlayerJumpingPoints = jumpingPoints;
    c.maxPlayerJumpingPoints = jumpingPoints + 1;
    c.minHorizontalDeviation = 0;
    c.maxHorizontalDeviation = 1;
    c.minGroundAmountPerPlatform = 1;
    c.maxGroundAmountPerPlatform = 2;
    c.disableGroundFrequency = 0.0f;
    c.minPointAmount = points;
    c.maxPointAmount = points + 1;
    c.minWallAmount = 5;
    c.maxWallAmount = 6;
    return c;
}

class PlayScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        platform::PlayerPrefs::Install(&store);
        auto loaded = Drovane::GameData::Load();
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        data = std::make_shared<const Drovane::GameData>(loaded.Value());
        Drovane::RegisterGameScenes(engine, data);
    }
    void TearDown() override { platform::PlayerPrefs::Install(nullptr); }

    // Builds the scene; `shape` edits the in-game manager before its first frame.
    void Load(const std::function<void(Drovane::IngameManager&)>& shape = {}) {
        engine.LoadScene("Ingame");
        if (shape) shape(*Drovane::IngameManager::Instance());
        // Name every clip so the recording backend shows which sound played.
        Drovane::SoundManager& s = *Drovane::ServicesManager::Instance()->GetSoundManager();
        using Drovane::SoundId;
        for (SoundId id : {SoundId::PlayerJumped, SoundId::PlayerFalled, SoundId::PlayerExploded, SoundId::PlayerBurned,
                           SoundId::PlayerFreezed, SoundId::LevelCompleted, SoundId::LevelFailed})
            s.Clip(id) = platform::AudioClip::Silence(
                std::string(Drovane::SoundManager::kSoundNames[static_cast<size_t>(id)]), 0.05f);
    }
    // Ticks until `done` or `limit` frames; returns the frames ticked.
    int TickUntil(const std::function<bool()>& done, int limit = 2000) {
        int n = 0;
        while (n < limit && !done()) {
            engine.Tick(kDt);
            ++n;
        }
        return n;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    Drovane::PlayerController& Player() { return *Drovane::PlayerController::Instance(); }
    Drovane::IngameManager& Ingame() { return *Drovane::IngameManager::Instance(); }
    platform::RecordingAudioBackend& Audio() { return *engine.GetSubsystem<platform::AudioSystem>().Recording(); }
    // The one-shots played so far, by clip name, with the frame each played in.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& e : Audio().Events())
            if (e.type == platform::AudioEvent::Type::OneShot) out.push_back(e.clip);
        return out;
    }
    // Puts an obstacle of `type` on the course at world z (x = 0), as a tile would.
    void PlaceObstacle(Drovane::ObstacleType type, float z) {
        Drovane::ObstacleController* o = Drovane::PoolManager::Instance()->GetObstacleController(type);
        ASSERT_NE(o, nullptr);
        o->transform().SetPosition({0.0f, 0.0f, z});
        o->Owner().SetActive(true);
        o->OnSetup();
    }
    // Switches off every tile at world z, leaving a hole in the course.
    void RemoveTilesAt(float z) {
        for (auto& g : Drovane::PoolManager::Instance()->listGroundController)
            if (g.Get() && g->Owner().ActiveSelf() && std::abs(g->transform().Position().z - z) < 0.01f)
                g->Owner().SetActive(false);
    }

    platform::MemoryProgressStore store;
    platform::Engine engine;
    std::shared_ptr<const Drovane::GameData> data;
};

}  // namespace kxplay
