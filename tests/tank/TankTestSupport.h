// A bare tank-phase scene for the tank suites: pooled bullets, walls, coins and magnets, the coin
// wallet and named sounds, and optionally a held character, a tank and a level in play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/InterfaceLinks.h"
#include "core/IngameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiImage.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tank/BulletController.h"
#include "tank/ItemController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "tank/WallController.h"

namespace tanktest {

// Layers as the play scene's content uses them for this phase.
inline constexpr int kPlayerLayer = 10;
inline constexpr int kWallLayer = 11;

// Shape of the authored wall template.
struct WallShape {
    int itemPoints = 3;
    // x of each bottom-row brick (one row of bricks, 1 unit cubes, in front of the wall's origin).
    std::vector<float> bottomBrickX{-2.0f, 0.0f, 2.0f};
};

// Owns the engine and the memory store and authors the templates the way a level designer would.
class TankScene {
public:
    explicit TankScene(float dt = 1.0f / 64.0f, WallShape shape = {}) : dt_(dt) {
        platform::PlayerPrefs::Install(&store_);
        Drovane::LinkGameInterfaces(engine);
        BuildServices();
        BuildTemplates(shape);
    }
    ~TankScene() {
        engine.SetRandomSource(nullptr);
        platform::PlayerPrefs::Install(nullptr);
    }

    platform::Engine engine;
    Drovane::TankPoolManager* pool = nullptr;
    Drovane::CoinManager* coins = nullptr;

    float Dt() const { return dt_; }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt_);
    }

    // A pooled wall at pos, switched on and set up as the in-game manager does it.
    Drovane::WallController* PlaceWall(const glm::vec3& pos, int health, int coinsOnWall = 0, float magnet = -1.0f,
                                       bool empty = false) {
        Drovane::WallController* wall = pool->GetWallController();
        wall->transform().SetPosition(pos);
        wall->Owner().SetActive(true);
        Drovane::WallParams params;
        params.SetEmptyWall(empty);
        params.SetWallHealthAmount(health);
        params.SetCoinItemAmount(coinsOnWall);
        params.SetMagnetItemFrequency(magnet);
        wall->OnSetup(params);
        return wall;
    }
    // A pooled bullet at pos flying along +z, set up as the tank fires it.
    Drovane::BulletController* Fire(const glm::vec3& pos, int damage, int range) {
        Drovane::BulletController* bullet = pool->GetBulletController();
        bullet->transform().SetPosition(pos);
        bullet->transform().SetForward({0.0f, 0.0f, 1.0f});
        bullet->Owner().SetActive(true);
        bullet->OnSetup(damage, range);
        return bullet;
    }
    // A pooled item of that kind at pos, switched on as a wall places it.
    Drovane::ItemController* PlaceItem(Drovane::ItemType type, const glm::vec3& pos) {
        Drovane::ItemController* item = pool->GetItemController(type);
        item->transform().SetPosition(pos);
        item->Owner().SetActive(true);
        return item;
    }
    // A 1-unit box collider on the player layers at pos (stands in for the tank's or the rider's body).
    platform::BoxCollider* PlayerBody(const glm::vec3& pos) {
        platform::GameObject* o = engine.CreateObject("Body");
        o->transform().SetPosition(pos);
        return o->AddComponent<platform::BoxCollider>([](platform::BoxCollider& c) { c.layer = kPlayerLayer; });
    }
    // A level in play with a living character at pos that holds still, and an idle tank. The draws
    // of the level start are made here, before any test installs its scripted source.
    Drovane::PlayerController* StartPlaying(const glm::vec3& pos) {
        auto* player = engine.CreateObject("Player")->AddComponent<Drovane::PlayerController>();
        engine.CreateObject("Tank")->AddComponent<Drovane::TankController>();
        auto* ingame = engine.CreateObject("Ingame")->AddComponent<Drovane::IngameManager>(
            [](Drovane::IngameManager& m) { m.initialPlatformAmount = 0; });
        while (ingame->GetIngameState() != Drovane::Ingame_Playing) Tick();
        player->StopAllRoutines();  // no bouncing: the character stays where the test puts it
        player->transform().SetPosition(pos);
        return player;
    }
    // Names of the one-shots played so far.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& e : engine.GetSubsystem<platform::AudioSystem>().Recording()->Events())
            if (e.type == platform::AudioEvent::Type::OneShot) out.push_back(e.clip);
        return out;
    }

private:
    void BuildServices() {
        platform::GameObject* root = engine.CreateObject("Services");
        auto* registry = root->AddComponent<Drovane::ServicesManager>();
        auto* oneShots = root->AddComponent<platform::OneShotPlayer>();
        auto* sound = root->AddComponent<Drovane::SoundManager>([&](Drovane::SoundManager& s) {
            s.soundSource = oneShots;
            for (Drovane::SoundId id : {Drovane::SoundId::BulletExplode, Drovane::SoundId::WallExplode,
                                        Drovane::SoundId::CollectCoinItem, Drovane::SoundId::EnableMagnetMode})
                s.Clip(id) = platform::AudioClip::Silence(
                    std::string(Drovane::SoundManager::kSoundNames[static_cast<size_t>(id)]), 0.05f);
        });
        coins = root->AddComponent<Drovane::CoinManager>();
        registry->soundManager = sound;
        registry->coinManager = coins;
    }

    void BuildTemplates(const WallShape& shape) {
        platform::Engine& e = engine;
        auto* bulletTmpl = e.CreateTemplate("Bullet")->AddComponent<Drovane::BulletController>(
            [](Drovane::BulletController& b) { b.wallLayerMask = platform::LayerMask::Of(kWallLayer); });

        // The wall: its controller on the root, the solid part on a child (hits are traced to the root),
        // the health bar below a canvas object, a row of kinematic bricks and the item points behind it.
        platform::GameObject* wallObj = e.CreateTemplate("Wall");
        platform::GameObject* solid = e.CreateTemplate("Solid", wallObj);
        auto* collider = solid->AddComponent<platform::BoxCollider>([](platform::BoxCollider& c) {
            c.layer = kWallLayer;
            c.SetSize({14.0f, 4.0f, 1.0f});
        });
        platform::GameObject* canvas = e.CreateTemplate("Canvas", wallObj);
        auto* bar = e.CreateTemplate("Bar", canvas)->AddComponent<platform::UiImage>();
        std::vector<platform::Ref<platform::Rigidbody>> bricks;
        std::vector<platform::ObjectRef> bottom;
        for (float x : shape.bottomBrickX) {
            platform::GameObject* brick = e.CreateTemplate("Brick", wallObj);
            brick->transform().SetLocalPosition({x, 0.0f, -1.0f});
            brick->AddComponent<platform::BoxCollider>();
            bricks.emplace_back(
                brick->AddComponent<platform::Rigidbody>([](platform::Rigidbody& r) { r.SetKinematic(true); }));
            bottom.emplace_back(brick);
        }
        std::vector<platform::ObjectRef> points;
        for (int i = 0; i < shape.itemPoints; ++i) {
            platform::GameObject* p = e.CreateTemplate("ItemPoint", wallObj);
            p->transform().SetLocalPosition({-4.0f + 4.0f * static_cast<float>(i), 1.0f, 3.0f});
            points.emplace_back(p);
        }
        auto* wallTmpl = wallObj->AddComponent<Drovane::WallController>([&](Drovane::WallController& w) {
            w.canvasTrans = canvas;
            w.healthSlider = bar;
            w.wallCollider = collider;
            w.playerLayerMask = platform::LayerMask::Of(kPlayerLayer);
            w.brickRigidbodies = bricks;
            w.bottomBrickTrans = bottom;
            w.itemPointTrans = points;
        });

        auto item = [&](const char* name, Drovane::ItemType type) {
            platform::GameObject* o = e.CreateTemplate(name);
            auto* model = o->AddComponent<platform::MeshRenderer>(
                [](platform::MeshRenderer& r) { r.mesh = platform::Mesh::Box(); });
            return o->AddComponent<Drovane::ItemController>([&](Drovane::ItemController& c) {
                c.meshRenderer = model;
                c.itemType = type;
                c.playerLayerMask = platform::LayerMask::Of(kPlayerLayer);
            });
        };
        // The coin comes second, so finding a kind's template must look past the first one.
        auto* magnetTmpl = item("Magnet", Drovane::ItemType::MAGNET);
        auto* coinTmpl = item("Coin", Drovane::ItemType::COIN);

        pool = e.CreateObject("Pool")->AddComponent<Drovane::TankPoolManager>([&](Drovane::TankPoolManager& p) {
            p.bulletControllerTemplate = bulletTmpl;
            p.wallControllerTemplate = wallTmpl;
            p.itemControllerTemplates = {magnetTmpl, coinTmpl};
        });
    }

    float dt_;
    platform::MemoryProgressStore store_;
};

}  // namespace tanktest
