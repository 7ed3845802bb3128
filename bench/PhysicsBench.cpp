// Physics query costs over 10,000 boxes laid along a line, with and without keeping the broadphase balanced.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

using namespace platform;

namespace {

constexpr int kBoxes = 10000;
constexpr float kSpacing = 2.0f;

// 10,000 unit boxes at z = 0, 2, 4 …, each registered on its own (a query after every insert), the way
// a course laid out piece by piece reaches the broadphase. Argument: 1 = balanced, 0 = Bullet left alone.
struct LineScene {
    Engine engine;
    PhysicsWorld& world = engine.GetSubsystem<PhysicsWorld>();
    std::vector<BoxCollider*> boxes;
    std::vector<BoxCollider*> found;

    explicit LineScene(bool balanced) {
        world.SetBroadphaseBalancing(balanced);
        boxes.reserve(kBoxes);
        RaycastHit hit;
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* o = engine.CreateObject("box");
            o->transform().SetPosition({0, 0, kSpacing * static_cast<float>(i)});
            boxes.push_back(o->AddComponent<BoxCollider>());
            world.Raycast({0, 5, kSpacing * static_cast<float>(i)}, {0, -1, 0}, 10, LayerMask::Everything(), hit);
        }
        found.reserve(16);
    }
    // Deterministic spread of query positions along the line.
    static float ZAt(int64_t n) { return kSpacing * static_cast<float>((n * 7919) % kBoxes); }
};

void Report(benchmark::State& state, LineScene& scene, long long allocationsBefore) {
    state.counters["depth"] = scene.world.BroadphaseDepth();
    state.counters["allocs/query"] = benchmark::Counter(
        static_cast<double>(kxbench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
}

void BM_OverlapBoxOnLine(benchmark::State& state) {
    LineScene scene(state.range(0) != 0);
    int64_t n = 0;
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        const float z = LineScene::ZAt(n++);
        scene.world.OverlapBox({0, 0.5f, z}, {0.25f, 0.5f, 0.25f}, glm::quat(1, 0, 0, 0), LayerMask::Everything(),
                               scene.found);
        benchmark::DoNotOptimize(scene.found.data());
    }
    Report(state, scene, before);
}
BENCHMARK(BM_OverlapBoxOnLine)->Arg(1)->Arg(0);

// A ray straight down onto one box of the line (the ground test's shape of question).
void BM_RaycastDownOnLine(benchmark::State& state) {
    LineScene scene(state.range(0) != 0);
    RaycastHit hit;
    int64_t n = 0;
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        const float z = LineScene::ZAt(n++);
        benchmark::DoNotOptimize(scene.world.Raycast({0, 5, z}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
    }
    Report(state, scene, before);
}
BENCHMARK(BM_RaycastDownOnLine)->Arg(1)->Arg(0);

// A ray along the line from inside it, reach 100 (a bullet's ray): nearest of the boxes ahead.
void BM_RaycastAlongLine(benchmark::State& state) {
    LineScene scene(state.range(0) != 0);
    RaycastHit hit;
    int64_t n = 0;
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        const float z = LineScene::ZAt(n++) + 1.0f;
        benchmark::DoNotOptimize(scene.world.Raycast({0, 0, z}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
    }
    Report(state, scene, before);
}
BENCHMARK(BM_RaycastAlongLine)->Arg(1)->Arg(0);

// Moves one box, then asks: the query pays for bringing that one box up to date, nothing else.
void BM_OverlapAfterMovingOneBox(benchmark::State& state) {
    LineScene scene(state.range(0) != 0);
    int64_t n = 0;
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        const int i = static_cast<int>((n * 7919) % kBoxes);
        const float z = kSpacing * static_cast<float>(i) + ((n & 1) ? 0.5f : 0.0f);
        ++n;
        scene.boxes[static_cast<size_t>(i)]->transform().SetPosition({0, 0, z});
        scene.world.OverlapBox({0, 0, z}, glm::vec3(0.1f), glm::quat(1, 0, 0, 0), LayerMask::Everything(), scene.found);
        benchmark::DoNotOptimize(scene.found.data());
    }
    Report(state, scene, before);
}
BENCHMARK(BM_OverlapAfterMovingOneBox)->Arg(1)->Arg(0);

// Registering the whole line in one batch (a scene build): enable, then the first query inserts all.
void BM_RegisterLineInOneBatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& world = engine->GetSubsystem<PhysicsWorld>();
        world.SetBroadphaseBalancing(state.range(0) != 0);
        state.ResumeTiming();
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* o = engine->CreateObject("box");
            o->transform().SetPosition({0, 0, kSpacing * static_cast<float>(i)});
            o->AddComponent<BoxCollider>();
        }
        RaycastHit hit;
        benchmark::DoNotOptimize(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything(), hit));
        state.PauseTiming();
        state.counters["depth"] = world.BroadphaseDepth();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterLineInOneBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// One fixed step with 10,000 idle colliders and 30 bricks tumbling onto the line.
void BM_PhysicsStepWithIdleLine(benchmark::State& state) {
    LineScene scene(true);
    std::vector<Rigidbody*> bricks;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = scene.engine.CreateObject("brick");
        o->transform().SetPosition({0.1f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i / 3),
                                    kSpacing * static_cast<float>(i % 5)});
        o->AddComponent<BoxCollider>();
        bricks.push_back(o->AddComponent<Rigidbody>());
    }
    for (Rigidbody* b : bricks) b->AddExplosionForce(500, {0, 0, -1}, 10, 1);
    for (int i = 0; i < 10; ++i) scene.world.OnPhysicsStep(0.02f);  // settle Bullet's stage moves
    for (auto _ : state) scene.world.OnPhysicsStep(0.02f);
}
BENCHMARK(BM_PhysicsStepWithIdleLine);

}  // namespace
