// Costs of the course: laying out one platform from a warm pool, and a steady play frame over a live course.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "content/InterfaceLinks.h"
#include "core/IngameManager.h"
#include "course/BoosterController.h"
#include "course/FireObstacleController.h"
#include "course/GroundController.h"
#include "course/PlatformController.h"
#include "course/PointController.h"
#include "course/PoolManager.h"
#include "course/SawObstacleController.h"
#include "course/SpikeObstacleController.h"
#include "course/TrapController.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiLabel.h"
#include "player/PlayerController.h"

namespace {

using namespace Drovane;

// The level's candidate lists, sized like a mid-game level's.
struct Candidates {
    std::vector<ObstacleConfiguration> obstacles{{SPIKE_OBSTACLE, 0.2f}, {FIRE_OBSTACLE, 0.2f}, {SAW_OBSTACLE, 0.2f}};
    std::vector<BoosterConfiguration> boosters{{X2_POINT, 0.2f}, {X3_POINT, 0.1f}};
    std::vector<TrapConfiguration> traps{{DEVIDE_POINT_BY_2, 0.2f}, {REVERSE_POINT, 0.1f}};

    // Passes the addresses of this object's own vectors, so the Candidates object has to outlive
    // anything that reads the lists through the plan. CourseWorld holds one as a member, which
    // keeps the lists alive as long as the world.
    PlatformParams Plan() const {
        PlatformParams plan;
        plan.SetGroundAmount(5);
        plan.SetDisableGroundFrequency(0.3f);
        plan.SetMinPointAmount(1);
        plan.SetMaxPointAmount(10);
        plan.SetListObstacleConfiguration(&obstacles);
        plan.SetListBoosterConfiguration(&boosters);
        plan.SetListTrapConfiguration(&traps);
        return plan;
    }
};

// A play scene with the pool and its templates, as the scene builder authors them.
struct CourseWorld {
    platform::Engine engine;
    // Not owned here: the component is created through the engine, and the constructor sets this
    // pointer last, after the tile, label and obstacle templates exist.
    PoolManager* pool = nullptr;
    Candidates candidates;
    std::shared_ptr<platform::Material> material = std::make_shared<platform::Material>();

    CourseWorld() {
        platform::Engine& e = engine;
        LinkGameInterfaces(e);
        // Returns the object together with its label, because the controllers are only added
        // later, in the pool's callback, and each one needs its label wired in there.
        auto labelled = [&](const char* name) {
            platform::GameObject* o = e.CreateTemplate(name);
            return std::make_pair(o, o->AddComponent<platform::UiLabel>());
        };
        auto [pointObj, pointLabel] = labelled("Point");
        auto [boosterObj, boosterLabel] = labelled("Booster");
        auto [trapObj, trapLabel] = labelled("Trap");
        platform::GameObject* tileObj = e.CreateTemplate("Ground");
        auto* tileRenderer = tileObj->AddComponent<platform::MeshRenderer>(
            [](platform::MeshRenderer& r) { r.mesh = platform::Mesh::Box(); });
        platform::GameObject* fireObj = e.CreateTemplate("Fire");
        auto* fireRenderer = fireObj->AddComponent<platform::MeshRenderer>();
        platform::GameObject* sawObj = e.CreateTemplate("Saw");
        platform::GameObject* blade = e.CreateTemplate("Blade", sawObj);
        // Held through the base type so that one list can carry all three kinds, one template for
        // each obstacle type in Candidates.
        std::vector<platform::Ref<ObstacleController>> obstacles{
            e.CreateTemplate("Spike")->AddComponent<SpikeObstacleController>(),
            fireObj->AddComponent<FireObstacleController>([&](FireObstacleController& f) {
                f.meshFilter = fireRenderer;
                f.fireMeshes = {platform::Mesh::Box(), platform::Mesh::Box()};
            }),
            sawObj->AddComponent<SawObstacleController>([&](SawObstacleController& s) { s.sawObjectTrans = blade; }),
        };
        // The callback captures the constructor's locals by reference, so it must run before the
        // constructor returns. It also adds the ground, point, booster and trap controllers to the
        // objects made above, filling in the renderer or label of each as it is added.
        pool = e.CreateObject("Pool")->AddComponent<PoolManager>([&](PoolManager& p) {
            p.platformControllerTemplate = e.CreateTemplate("Platform")->AddComponent<PlatformController>();
            p.groundControllerTemplate =
                tileObj->AddComponent<GroundController>([&](GroundController& g) { g.meshRenderer = tileRenderer; });
            p.pointControllerTemplate =
                pointObj->AddComponent<PointController>([&](PointController& c) { c.pointText = pointLabel; });
            p.boosterControllerTemplate = boosterObj->AddComponent<BoosterController>(
                [&](BoosterController& c) { c.boosterText = boosterLabel; });
            p.trapControllerTemplate =
                trapObj->AddComponent<TrapController>([&](TrapController& c) { c.trapTypeText = trapLabel; });
            p.obstacleControllerTemplates = obstacles;
        });
    }

    // What the in-game manager does for one plan.
    void PlacePlatform(const glm::vec3& pos) {
        PlatformController* p = pool->GetPlatformController();
        p->transform().SetPosition(pos);
        // RetireEverything leaves platforms inactive, so a reused one has to be switched on again
        // before OnSetup lays it out.
        p->Owner().SetActive(true);
        // A platform that already has a material keeps it, so a reused one skips this step.
        if (!p->Material()) p->SetMaterial(material);
        p->OnSetup(candidates.Plan());
    }
    // Hands every pooled object back, as the left-behind rule would.
    template <class T>
    static void SwitchOff(const std::vector<platform::Ref<T>>& list) {
        // Entries whose Get() gives null are passed over.
        for (const auto& ref : list)
            if (T* t = ref.Get()) {
                // Detached before it is switched off, so that a retired object does not stay under
                // a platform or tile that will be reused separately.
                t->transform().SetParent(nullptr, true);
                t->Owner().SetActive(false);
            }
    }
    void RetireEverything() {
        // Tiles let go of their point, booster and trap first; otherwise a reused tile could still
        // refer to an item that has since been given to another tile.
        for (const auto& ref : pool->listGroundController) {
            ref->pointController.Reset();
            ref->boosterController.Reset();
            ref->trapController.Reset();
        }
        SwitchOff(pool->listPlatformController);
        SwitchOff(pool->listPointController);
        SwitchOff(pool->listBoosterController);
        SwitchOff(pool->listTrapController);
        SwitchOff(pool->listGroundController);
        SwitchOff(pool->listObstacleController);
    }
};

// One OnSetup of a five-slot platform with every kind of candidate, the pool already warm.
void BM_PlatformSetupWarmPool(benchmark::State& state) {
    CourseWorld world;
    // With frequencies between 0.1 and 0.3, a single setup need not use every kind of candidate.
    // Many rounds let the pool's lists grow before anything is counted, and retiring after each
    // round makes the objects available to the next.
    for (int i = 0; i < 200; ++i) {
        world.PlacePlatform({0, 0, 0});
        world.RetireEverything();
    }
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        world.PlacePlatform({0, 0, 0});
        // Pausing stops the clock only. The allocation counter runs on, so allocs/setup also
        // includes whatever the retiring allocates.
        state.PauseTiming();
        world.RetireEverything();
        state.ResumeTiming();
    }
    state.counters["allocs/setup"] =
        static_cast<double>(kxbench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlatformSetupWarmPool)->Unit(benchmark::kMicrosecond);

// A steady bouncing-phase frame: ten platforms ahead of a living character that moves 10 units every
// six frames; platforms and tiles behind it retire by the left-behind rule and a new one is placed ahead.
void BM_CourseFrame(benchmark::State& state) {
    CourseWorld world;
    platform::GameObject* playerObj = world.engine.CreateObject("Player");
    PlayerController* player = playerObj->AddComponent<PlayerController>();
    world.engine.Tick(1.0f / 60);
    IngameManager::IngameStateChanged(world.engine).Raise(Ingame_Playing);
    // Has to follow the Raise, so that routines the state change may have started on the player
    // are stopped as well.
    player->StopAllRoutines();  // held in Player_Living; the bench moves it by hand
    float nextZ = 0.0f;
    // Places platforms at z = 0, 10, ... 90 and leaves nextZ at 100, the spot for the first one
    // added by step.
    for (int i = 0; i < 10; ++i, nextZ += 10.0f) world.PlacePlatform({0, 0, nextZ});
    long long frame = 0;
    auto step = [&] {
        world.engine.Tick(1.0f / 60);
        // Frames 6, 12, 18 and so on move the player and add a platform. Both advance by 10, the
        // platform spacing, so the distance from the player to the furthest platform stays the
        // same however long the run is.
        if (++frame % 6 == 0) {
            playerObj->transform().SetPosition(playerObj->transform().Position() + glm::vec3(0, 0, 10));
            world.PlacePlatform({0, 0, nextZ});
            nextZ += 10.0f;
        }
    };
    // 600 frames make 100 placements, which brings nextZ from 100 to 1100. The timed loop carries
    // on with the same frame counter and position.
    for (int i = 0; i < 600; ++i) step();  // warm the pools
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) step();
    // An average over all frames, though only one in six places a platform: 3 allocations per
    // placement and none elsewhere would show as 0.5.
    state.counters["allocs/frame"] =
        static_cast<double>(kxbench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // Read after the run: if tiles are being reused, this levels off instead of growing with the
    // number of iterations.
    state.counters["pooled tiles"] = static_cast<double>(world.pool->listGroundController.size());
}
BENCHMARK(BM_CourseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
