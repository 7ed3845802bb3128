// A services object as the first scene builds it, on a real engine ticked at a fixed frame time.
#pragma once

#include <memory>
#include <string>

#include "content/InterfaceLinks.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdManager.h"
#include "services/CharacterContainer.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace kxtest {

// Owns the memory store and the engine; Build() makes the services object.
class ServicesRig {
public:
    explicit ServicesRig(float dt = 1.0f / 64.0f) : dt_(dt) {
        platform::PlayerPrefs::Install(&store);
        Drovane::LinkGameInterfaces(engine);
    }
    ~ServicesRig() { platform::PlayerPrefs::Install(nullptr); }
    ServicesRig(const ServicesRig&) = delete;
    ServicesRig& operator=(const ServicesRig&) = delete;

    platform::MemoryProgressStore store;
    platform::Engine engine;

    // Builds a services object in one creation batch, like a scene build; `tweak` may edit the
    // services' authored fields before their created hooks run.
    template <class Tweak>
    Drovane::ServicesManager* Build(Tweak&& tweak, const std::string& name = "Services") {
        platform::CreationBatch batch(engine);
        Drovane::ServicesManager* services = BuildInto(engine, name);
        tweak(*services);
        object = &services->Owner();
        return services;
    }
    Drovane::ServicesManager* Build() {
        return Build([](Drovane::ServicesManager&) {});
    }
    // One services object with every service and both players on it, wired as the scene content does.
    static Drovane::ServicesManager* BuildInto(platform::Engine& engine, const std::string& name) {
        platform::GameObject* o = engine.CreateObject(name);
        auto* oneShot = o->AddComponent<platform::OneShotPlayer>();
        auto* music = o->AddComponent<platform::MusicPlayer>();
        auto* sound = o->AddComponent<Drovane::SoundManager>([&](Drovane::SoundManager& s) {
            s.soundSource = oneShot;
            s.musicSource = music;
            s.Clip(Drovane::SoundId::Rewarded) = platform::AudioClip::Silence("rewarded", 0.2f, 8000);
            s.Clip(Drovane::SoundId::Unlock) = platform::AudioClip::Silence("unlock", 0.2f, 8000);
            s.Clip(Drovane::SoundId::Button) = platform::AudioClip::Silence("button", 0.1f, 8000);
        });
        auto* coins = o->AddComponent<Drovane::CoinManager>();
        auto* ads = o->AddComponent<Drovane::AdManager>();
        auto* roster = o->AddComponent<Drovane::CharacterContainer>();
        return o->AddComponent<Drovane::ServicesManager>([&](Drovane::ServicesManager& m) {
            m.soundManager = sound;
            m.coinManager = coins;
            m.adManager = ads;
            m.characterContainer = roster;
        });
    }

    // The services of the object built last.
    Drovane::SoundManager& Sound() const { return *object->GetComponent<Drovane::SoundManager>(); }
    Drovane::CoinManager& Coins() const { return *object->GetComponent<Drovane::CoinManager>(); }
    Drovane::AdManager& Ads() const { return *object->GetComponent<Drovane::AdManager>(); }
    Drovane::CharacterContainer& Roster() const { return *object->GetComponent<Drovane::CharacterContainer>(); }
    platform::MusicPlayer& Music() const { return *object->GetComponent<platform::MusicPlayer>(); }
    platform::OneShotPlayer& OneShot() const { return *object->GetComponent<platform::OneShotPlayer>(); }
    // What the sound device received.
    platform::RecordingAudioBackend& Audio() const { return *platform::AudioSystem::Get().Recording(); }

    float Dt() const { return dt_; }
    // Runs n frames at the fixed frame time.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt_);
    }

    platform::GameObject* object = nullptr;

private:
    float dt_;
};

}  // namespace kxtest
