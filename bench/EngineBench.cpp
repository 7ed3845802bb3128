// Costs of the frame loop: per-frame dispatch, routine resumption and allocations in steady state.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/scene/Engine.h"

using namespace platform;

namespace {

class Spinner : public Behaviour<Spinner> {
public:
    float angle = 0;
    void OnUpdate() override { angle += 1.0f; }
};

class Sleeper : public Behaviour<Sleeper> {};

Routine CRTick(int* n) {
    for (;;) {
        ++*n;
        co_await WaitFrame{};
    }
}

Routine CRWaitAWhile(int* n) {
    for (;;) {
        co_await WaitSeconds(0.05);
        ++*n;
    }
}

// One frame with 10,000 components on the update list (plus 10,000 idle ones that must cost nothing).
void BM_PerFrameDispatch10k(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = engine.CreateObject("s");
        o->AddComponent<Spinner>();
        engine.CreateObject("idle")->AddComponent<Sleeper>();
    }
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PerFrameDispatch10k)->Unit(benchmark::kMicrosecond);

// Resuming one routine that waits a frame, measured over 1,000 of them per frame.
void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    int n = 0;
    for (int i = 0; i < 1000; ++i) engine.CreateObject("r")->AddComponent<Sleeper>()->StartRoutine(CRTick(&n));
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Starting and finishing a short routine (frame storage comes from the recycled pool).
Routine CROneStep() { co_await WaitFrame{}; }
void BM_RoutineStartAndFinish(benchmark::State& state) {
    Engine engine;
    Sleeper* s = engine.CreateObject("r")->AddComponent<Sleeper>();
    for (auto _ : state) {
        s->StartRoutine(CROneStep());
        engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_RoutineStartAndFinish)->Unit(benchmark::kNanosecond);

// Heap allocations per steady-state frame: updates, frame waits, timed waits and delayed calls.
void BM_AllocationsPerFrame(benchmark::State& state) {
    Engine engine;
    int n = 0;
    for (int i = 0; i < 500; ++i) {
        GameObject* o = engine.CreateObject("o");
        o->AddComponent<Spinner>();
        Sleeper* s = o->AddComponent<Sleeper>();
        s->StartRoutine(CRTick(&n));
        s->StartRoutine(CRWaitAWhile(&n));
    }
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60);  // warm every buffer
    long long frames = 0;
    const long long before = kxbench::AllocationCount();
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        ++frames;
    }
    const long long allocations = kxbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
