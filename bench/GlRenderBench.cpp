// The GL renderer's cost: steady bouncing frames of the play scene drawn and finished offscreen (llvmpipe here).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/EndlessLevel.h"
#include "bench/GlFrameCost.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "presentation/BackgroundController.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/gl/GlTestContext.h"

using namespace Drovane;
using kxbench::Mean;
using kxbench::Median;

namespace {

void BM_GlPlaySceneFrame(benchmark::State& state) {
    kxgl::GlTestContext gl(540, 960);
    if (!kxbench::GlReady(gl, state)) return;
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        engine.SetScreenSize(540, 960);
        auto owned = std::make_unique<platform::GlRenderBackend>([&gl] { gl.Swap(); });
        platform::GlRenderBackend* backend = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        auto data = std::make_shared<const GameData>(GameData::Load().Value());
        RegisterGameScenes(engine, data);
        engine.LoadScene("Ingame");
        IngameManager::Instance()->listLevelConfiguration = {kxbench::EndlessLevel()};
        for (int i = 0; i < 60 * 20; ++i) engine.Tick(1.0f / 60.0f);
        glFinish();
        long long frames = 0;
        const long long before = kxbench::AllocationCount();
        const long long ownBefore = kxbench::OwnAllocationCount();
        kxbench::TraceAllocationCallers(true);
        for (auto _ : state) {
            engine.Tick(1.0f / 60.0f);
            glFinish();  // count the rasterising too, not only the submission
            ++frames;
        }
        kxbench::TraceAllocationCallers(false);
        state.counters["allocs_per_frame"] =
            static_cast<double>(kxbench::AllocationCount() - before) / static_cast<double>(frames);
        // The driver's own allocations are outside our reach; these are the ones our code asked for.
        state.counters["own_allocs_per_frame"] =
            static_cast<double>(kxbench::OwnAllocationCount() - ownBefore) / static_cast<double>(frames);
        state.counters["draw_calls"] = backend->DrawCallsLastFrame();
        platform::RenderWorld::Get().SetBackend(nullptr);
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_GlPlaySceneFrame)->Unit(benchmark::kMicrosecond);

// The play scene on the long course, drawn by the GL renderer into a test context.
struct RenderedPlay {
    platform::MemoryProgressStore store;
    std::unique_ptr<platform::Engine> engine;
    platform::GlRenderBackend* backend = nullptr;

    explicit RenderedPlay(kxgl::GlTestContext& gl, const LevelConfiguration& level = kxbench::EndlessLevel()) {
        platform::PlayerPrefs::Install(&store);
        engine = std::make_unique<platform::Engine>();
        engine->SetScreenSize(540, 960);
        auto owned = std::make_unique<platform::GlRenderBackend>([&gl] { gl.Swap(); });
        backend = owned.get();
        platform::RenderWorld::Get().SetBackend(std::move(owned));
        auto data = std::make_shared<const GameData>(GameData::Load().Value());
        RegisterGameScenes(*engine, data);
        engine->LoadScene("Ingame");
        IngameManager::Instance()->listLevelConfiguration = {level};
    }
    ~RenderedPlay() {
        engine.reset();
        platform::PlayerPrefs::Install(nullptr);
    }
    // One whole frame, waited for until the GL has finished drawing it.
    kxbench::FrameCost Frame() {
        return kxbench::MeasureGlFrame([this] { engine->Tick(1.0f / 60.0f); });
    }
    double FrameMs() { return Frame().wallMs; }
};

double BareFrameMs(kxgl::GlTestContext& gl) { return kxbench::BareGlFrame(gl).wallMs; }

// Rendered play frames against bare clear-and-swap frames on the same surface, interleaved in one
// run so both see the same machine load; the ratio is what drawing the game costs over the floor.
void BM_RenderedFrameVsBareLoop(benchmark::State& state) {
    kxgl::GlTestContext gl(540, 960);
    if (!kxbench::GlReady(gl, state)) return;
    RenderedPlay play(gl);
    for (int i = 0; i < 300; ++i) play.FrameMs();
    std::vector<double> rendered;
    std::vector<double> bare;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) rendered.push_back(play.FrameMs());
        for (int i = 0; i < 30; ++i) bare.push_back(BareFrameMs(gl));
    }
    const double r = Median(rendered);
    const double b = Median(bare);
    state.counters["rendered_ms"] = r;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0.0 ? r / b : 0.0;
    state.counters["draw_calls"] = play.backend->DrawCallsLastFrame();
}
BENCHMARK(BM_RenderedFrameVsBareLoop)->Unit(benchmark::kMillisecond)->Iterations(20);

// Frame time and draw calls around frame 600 and around frame 6,000 of one running level: a frame
// must cost the same however long the level has run. The course repeats itself (three tiles a
// platform, no pickups but points), so both windows see the same kind of picture. The scenery
// beside the road is switched off: it is laid out for a level's length and runs out long before
// frame 6,000, which made the early window the dearer one by a fifth.
void BM_FrameCostOverTime(benchmark::State& state) {
    kxgl::GlTestContext gl(540, 960);
    if (!kxbench::GlReady(gl, state)) return;
    for (auto _ : state) {
        RenderedPlay play(gl, kxbench::UniformLevel());
        std::vector<BackgroundController*> scenery;
        play.engine->FindObjectsOfType(scenery);
        for (BackgroundController* piece : scenery) piece->Owner().SetActive(false);
        std::vector<double> early, late, earlyCpu, lateCpu, earlyProcess, lateProcess;
        std::vector<double> callsEarly;
        std::vector<double> callsLate;
        for (int frame = 1; frame <= 6120; ++frame) {
            const kxbench::FrameCost cost = play.Frame();
            const double calls = play.backend->DrawCallsLastFrame();
            if (frame > 480 && frame <= 720) {
                early.push_back(cost.wallMs);
                earlyCpu.push_back(cost.threadCpuMs);
                earlyProcess.push_back(cost.processCpuMs);
                callsEarly.push_back(calls);
            }
            if (frame > 5880) {
                late.push_back(cost.wallMs);
                lateCpu.push_back(cost.threadCpuMs);
                lateProcess.push_back(cost.processCpuMs);
                callsLate.push_back(calls);
            }
        }
        const auto change = [](double before, double after) { return before > 0.0 ? 100.0 * (after - before) / before : 0.0; };
        state.counters["ms_at_600"] = Median(early);
        state.counters["ms_at_6000"] = Median(late);
        state.counters["time_change_pct"] = change(Median(early), Median(late));
        state.counters["cpu_ms_at_600"] = Median(earlyCpu);
        state.counters["cpu_ms_at_6000"] = Median(lateCpu);
        state.counters["cpu_change_pct"] = change(Median(earlyCpu), Median(lateCpu));
        state.counters["process_ms_at_600"] = Median(earlyProcess);
        state.counters["process_ms_at_6000"] = Median(lateProcess);
        state.counters["process_change_pct"] = change(Median(earlyProcess), Median(lateProcess));
        // Mean calls: the landing square and the shadow come and go within each hop.
        state.counters["calls_at_600"] = Mean(callsEarly);
        state.counters["calls_at_6000"] = Mean(callsLate);
    }
}
BENCHMARK(BM_FrameCostOverTime)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
