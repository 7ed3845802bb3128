// A bare play scene for the course suites: an engine at a fixed frame time, the pool with every
// course template, an effect manager for the landing square, and an optional real character.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/InterfaceLinks.h"
#include "core/GameEnums.h"
#include "core/IngameManager.h"
#include "course/BoosterController.h"
#include "course/FireObstacleController.h"
#include "course/GroundController.h"
#include "course/IceObstacleController.h"
#include "course/PlatformController.h"
#include "course/PointController.h"
#include "course/PoolManager.h"
#include "course/SawObstacleController.h"
#include "course/SpikeObstacleController.h"
#include "course/TrapController.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiLabel.h"
#include "player/PlayerController.h"
#include "presentation/EffectManager.h"
#include "presentation/SquareFadeController.h"

namespace coursetest {

// Owns the engine and the memory store and authors the course templates the way a level designer would.
class CourseScene {
public:
    // The store is installed before any object is created, and the mesh lists are filled before
    // BuildTemplates assigns them to the fire and ice templates. The default step of 1/64 is exact
    // in binary, so 64 frames add up to exactly one second. Without obstacles the pool gets an
    // empty obstacle list.
    explicit CourseScene(float dt = 1.0f / 64.0f, bool withObstacles = true) : dt_(dt) {
        platform::PlayerPrefs::Install(&store_);
        Drovane::LinkGameInterfaces(engine);
        fireFrames = {platform::Mesh::Box(), platform::Mesh::Box(), platform::Mesh::Box()};
        iceFrames = {platform::Mesh::Box()};
        BuildTemplates(withObstacles);
    }
    // Runs before the members are destroyed, so PlayerPrefs drops its pointer while store_ still
    // exists. store_ then goes before engine, being declared after it.
    ~CourseScene() { platform::PlayerPrefs::Install(nullptr); }

    platform::Engine engine;
    // Set near the end of BuildTemplates to a component on an object the engine created; the scene
    // does not delete it.
    Drovane::PoolManager* pool = nullptr;
    Drovane::EffectManager* effects = nullptr;
    std::vector<std::shared_ptr<platform::Mesh>> fireFrames;
    std::vector<std::shared_ptr<platform::Mesh>> iceFrames;

    // The frame time every Tick uses.
    float Dt() const { return dt_; }
    // Runs n frames.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt_);
    }

    // A real character at pos, started and then held still in Player_Living (its bounce stopped),
    // so the left-behind rule sees a living character that does not move on its own.
    Drovane::PlayerController* SpawnLivingPlayer(const glm::vec3& pos) {
        // The order matters: the playing event is raised once the character has run its first
        // frame, and stopping the routines last also ends any the event started. The Tick here
        // advances the whole scene, so tiles and pickups placed earlier get a frame too, before
        // the character is living.
        Drovane::PlayerController* player = SpawnPlayer(pos);
        Tick();  // its first frame puts it in Player_Prepare
        Drovane::IngameManager::IngameStateChanged(engine).Raise(Drovane::IngameState::Ingame_Playing);
        player->StopAllRoutines();
        return player;
    }
    // A real character at pos that has not started playing.
    Drovane::PlayerController* SpawnPlayer(const glm::vec3& pos) {
        // No frame runs here. The position is set before the controller is added, so the
        // controller finds it in place from the start.
        platform::GameObject* o = engine.CreateObject("Player");
        o->transform().SetPosition(pos);
        return o->AddComponent<Drovane::PlayerController>();
    }

    // A live platform at pos with its own material, as the in-game manager places it.
    Drovane::PlatformController* PlacePlatform(const glm::vec3& pos) {
        // The pool hands out objects that are switched off, so activating the platform also marks
        // it as taken; without that, the next call could return the same one. Moving it first
        // keeps it from being live at its old place.
        Drovane::PlatformController* p = pool->GetPlatformController();
        p->transform().SetPosition(pos);
        p->Owner().SetActive(true);
        // A reused platform keeps its material. One without gets a material of its own, so
        // recolouring it leaves other platforms unchanged.
        if (!p->Material()) p->SetMaterial(std::make_shared<platform::Material>());
        return p;
    }
    // A live tile at pos, as a platform places it.
    Drovane::GroundController* PlaceTile(const glm::vec3& pos, bool isEmpty = false) {
        Drovane::GroundController* g = pool->GetGroundController();
        g->transform().SetPosition(pos);
        g->Owner().SetActive(true);
        // Both flags are written on each placement because a reused tile may still carry those of
        // its previous use.
        g->SetIsEmptyGround(isEmpty);
        g->SetIsLastGround(false);
        return g;
    }

private:
    // Makes a template with one component; init is handed to AddComponent so the component's links
    // can be set as it is added.
    template <class T, class Init>
    static T* Template(platform::Engine& e, const char* name, Init&& init) {
        return e.CreateTemplate(name)->AddComponent<T>(std::forward<Init>(init));
    }

    void BuildTemplates(bool withObstacles) {
        platform::Engine& e = engine;
        auto* platformTmpl = Template<Drovane::PlatformController>(e, "Platform", [](auto&) {});

        platform::GameObject* tileObj = e.CreateTemplate("Ground");
        auto* tileRenderer = tileObj->AddComponent<platform::MeshRenderer>(
            [](platform::MeshRenderer& r) { r.mesh = platform::Mesh::Box(); });
        auto* tileTmpl = tileObj->AddComponent<Drovane::GroundController>(
            [&](Drovane::GroundController& g) { g.meshRenderer = tileRenderer; });

        // Adds the label first and passes it with the object to assign, which returns the
        // controller it added. The return type is deduced, so one helper yields point, booster and
        // trap controllers.
        auto withLabel = [&](const char* name, auto assign) {
            platform::GameObject* o = e.CreateTemplate(name);
            auto* label = o->AddComponent<platform::UiLabel>();
            return assign(o, label);
        };
        auto* pointTmpl = withLabel("Point", [](platform::GameObject* o, platform::UiLabel* l) {
            return o->AddComponent<Drovane::PointController>([&](Drovane::PointController& p) { p.pointText = l; });
        });
        auto* boosterTmpl = withLabel("Booster", [](platform::GameObject* o, platform::UiLabel* l) {
            return o->AddComponent<Drovane::BoosterController>(
                [&](Drovane::BoosterController& b) { b.boosterText = l; });
        });
        auto* trapTmpl = withLabel("Trap", [](platform::GameObject* o, platform::UiLabel* l) {
            return o->AddComponent<Drovane::TrapController>([&](Drovane::TrapController& t) { t.trapTypeText = l; });
        });

        // Typed to the base controller so that the four kinds fit in one list, in the order spike,
        // fire, ice, saw.
        std::vector<platform::Ref<Drovane::ObstacleController>> obstacles;
        if (withObstacles) {
            obstacles.emplace_back(Template<Drovane::SpikeObstacleController>(e, "Spike", [](auto&) {}));
            platform::GameObject* fireObj = e.CreateTemplate("Fire");
            auto* fireRenderer = fireObj->AddComponent<platform::MeshRenderer>();
            obstacles.emplace_back(
                fireObj->AddComponent<Drovane::FireObstacleController>([&](Drovane::FireObstacleController& f) {
                    f.meshFilter = fireRenderer;
                    f.fireMeshes = fireFrames;
                }));
            platform::GameObject* iceObj = e.CreateTemplate("Ice");
            auto* iceRenderer = iceObj->AddComponent<platform::MeshRenderer>();
            obstacles.emplace_back(
                iceObj->AddComponent<Drovane::IceObstacleController>([&](Drovane::IceObstacleController& f) {
                    f.meshFilter = iceRenderer;
                    f.iceMeshes = iceFrames;
                }));
            platform::GameObject* sawObj = e.CreateTemplate("Saw");
            // Created with the saw object as an argument, which must therefore exist first; the
            // saw controller is then linked to this separate blade.
            platform::GameObject* blade = e.CreateTemplate("Blade", sawObj);
            obstacles.emplace_back(sawObj->AddComponent<Drovane::SawObstacleController>(
                [&](Drovane::SawObstacleController& s) { s.sawObjectTrans = blade; }));
        }

        platform::GameObject* square = e.CreateTemplate("Square");
        auto* sprite = square->AddComponent<platform::SpriteRenderer>();
        auto* fade = square->AddComponent<Drovane::SquareFadeController>(
            [&](Drovane::SquareFadeController& s) { s.spriteRenderr = sprite; });
        effects = e.CreateObject("Effects")->AddComponent<Drovane::EffectManager>(
            [&](Drovane::EffectManager& m) { m.squareFadeControllerTemplate = fade; });

        // Comes last because it takes the course templates made above. The pool and the effect
        // manager are ordinary objects in the scene, while the pieces they hand out start as
        // templates.
        pool = e.CreateObject("Pool")->AddComponent<Drovane::PoolManager>([&](Drovane::PoolManager& p) {
            p.platformControllerTemplate = platformTmpl;
            p.groundControllerTemplate = tileTmpl;
            p.pointControllerTemplate = pointTmpl;
            p.boosterControllerTemplate = boosterTmpl;
            p.trapControllerTemplate = trapTmpl;
            p.obstacleControllerTemplates = obstacles;
        });
    }

    float dt_;
    platform::MemoryProgressStore store_;
};

}  // namespace coursetest
