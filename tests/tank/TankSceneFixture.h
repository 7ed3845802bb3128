// The shipped play scene plus a tank, bullet and wall templates built the way the tank's content will be.
#pragma once

#include "content/Layers.h"

#include <vector>

#include <glm/glm.hpp>

#include "core/TankParams.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "tank/BulletController.h"
#include "tank/TankController.h"
#include "tank/TankPoolManager.h"
#include "tank/UpgradePanelController.h"
#include "tank/WallController.h"
#include "tests/play/PlaySceneFixture.h"
#include "views/IngameViewController.h"
#include "views/ViewManager.h"

namespace tankplay {

inline constexpr int kTankLayer = Drovane::Layers::kTank;
inline constexpr int kWallLayer = Drovane::Layers::kWall;
inline constexpr int kFinishLayer = Drovane::Layers::kFinish;

// One bullet as it was switched on: the frame, where it started and where it pointed.
struct Shot {
    long long frame;
    glm::vec3 position;
    glm::vec3 forward;
};

// Rides on the bullet template and logs every activation (the tank places and aims before it activates).
class ShotRecorder : public platform::Behaviour<ShotRecorder> {
public:
    static inline std::vector<Shot> shots;
    void OnEnabled() override {
        shots.push_back({platform::Time::FrameCount(), transform().Position(), transform().Forward()});
    }
};

class TankScene : public kxplay::PlayScene {
protected:
    void SetUp() override {
        kxplay::PlayScene::SetUp();
        ShotRecorder::shots.clear();
    }

    // Loads the play scene with `level`, a tank, bullet and wall templates; `panel` adds an upgrade
    // panel to the in-game screen; `shape` edits the manager further before the first frame.
    void LoadWithTank(const Drovane::LevelConfiguration& level, bool panel = false,
                      const std::function<void(Drovane::IngameManager&)>& shape = {}) {
        Load([&](Drovane::IngameManager& m) {
            m.listLevelConfiguration = {level};
            m.tankController = BuildTank();
            Drovane::TankPoolManager& pool = *Drovane::TankPoolManager::Instance();
            pool.bulletControllerTemplate = BuildBulletTemplate();
            pool.wallControllerTemplate = BuildWallTemplate();
            if (panel) AddUpgradePanel();  // a screen without one leaves the panel out
            if (shape) shape(m);
        });
    }

    Drovane::TankController* BuildTank() {
        platform::GameObject* root = engine.CreateObject("Tank");
        platform::GameObject* model = engine.CreateObject("Model", root);
        model->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        auto* renderer = model->AddComponent<platform::MeshRenderer>([](platform::MeshRenderer& r) {
            r.mesh = platform::Mesh::Box({2.0f, 1.0f, 4.0f});
        });
        auto* collider = model->AddComponent<platform::BoxCollider>([](platform::BoxCollider& c) {
            c.layer = kTankLayer;
            c.SetSize({2.0f, 1.0f, 4.0f});
        });
        platform::GameObject* seat = engine.CreateObject("Seat", root);
        seat->transform().SetLocalPosition(kSeat);
        platform::GameObject* muzzle = engine.CreateObject("Muzzle", root);
        muzzle->transform().SetLocalPosition(kMuzzle);
        auto* flash = muzzle->AddComponent<platform::ParticleEffect>();
        return root->AddComponent<Drovane::TankController>([&](Drovane::TankController& t) {
            t.playerPoint = seat;
            t.meshRenderer = renderer;
            t.meshCollider = collider;
            t.muzzleFlashEffect = flash;
            t.wallLayerMask = platform::LayerMask::Of(kWallLayer);
            t.finishLayerMask = platform::LayerMask::Of(kFinishLayer);
        });
    }

    Drovane::BulletController* BuildBulletTemplate() {
        platform::GameObject* o = engine.CreateTemplate("Bullet");
        o->SetActive(false);  // clones start switched off, so only the tank's activations are logged
        o->AddComponent<ShotRecorder>();
        return o->AddComponent<Drovane::BulletController>();
    }

    // A wall 14 wide and 1 deep whose solid part sits on the wall layer.
    Drovane::WallController* BuildWallTemplate() {
        platform::GameObject* o = engine.CreateTemplate("Wall");
        platform::GameObject* solid = engine.CreateTemplate("Solid", o);
        solid->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto* collider = solid->AddComponent<platform::BoxCollider>([](platform::BoxCollider& c) {
            c.layer = kWallLayer;
            c.SetSize({14.0f, 4.0f, 1.0f});
        });
        return o->AddComponent<Drovane::WallController>([&](Drovane::WallController& w) { w.wallCollider = collider; });
    }

    // A strip across the road on `layer` at world z.
    platform::BoxCollider* AddStrip(int layer, float z) {
        platform::GameObject* o = engine.CreateObject("Strip");
        o->transform().SetPosition({0.0f, 1.0f, z});
        return o->AddComponent<platform::BoxCollider>([&](platform::BoxCollider& c) {
            c.layer = layer;
            c.SetSize({14.0f, 4.0f, 1.0f});
        });
    }

    void AddUpgradePanel() {
        Drovane::IngameViewController* view = Drovane::ViewManager::Instance()->IngameViewController();
        ASSERT_NE(view, nullptr);
        if (view->upgradePanelController.Get()) return;  // the screen already brings its own
        platform::GameObject* o = engine.CreateObject("UpgradePanel", &view->Owner());
        view->upgradePanelController = o->AddComponent<Drovane::UpgradePanelController>();
    }

    static Drovane::TankParams Params(int movement, int steering, int shots, int fireRate) {
        Drovane::TankParams p;
        p.SetMovementSpeed(movement);
        p.SetSteeringSpeed(steering);
        p.SetShotAmount(shots);
        p.SetFireRate(fireRate);
        p.SetFirePower(1);
        p.SetFireDistance(13);
        return p;
    }

    // Runs until play has started (the tank section of a short course is placed by then).
    void StartPlay() {
        TickUntil([&] { return Ingame().GetIngameState() == Drovane::IngameState::Ingame_Playing; });
    }

    Drovane::TankController& Tank() { return *Drovane::TankController::Instance(); }

    static constexpr glm::vec3 kSeat{1.0f, 1.5f, -0.5f};
    static constexpr glm::vec3 kMuzzle{0.0f, 1.0f, 2.5f};
};

}  // namespace tankplay
