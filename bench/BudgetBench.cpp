// The figures bench/report sets against the budgets: level frames per band headless, a recorded level
// drawn against a bare loop, and resident memory over a hundred levels.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchClocks.h"
#include "bench/BotRecording.h"
#include "bench/GlFrameCost.h"
#include "content/GameData.h"
#include "content/IngameScene.h"
#include "content/SynthesizedSounds.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/physics/BulletMemory.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/gl/GlTestContext.h"

namespace {

using Data = std::shared_ptr<const Drovane::GameData>;

Data ShippedData() { return std::make_shared<const Drovane::GameData>(Drovane::GameData::Load().Value()); }

// The level a rendered replay plays: a middle band with obstacles, traps and ten walls.
constexpr int kRenderedLevel = 30;

// Resident memory of this process, in KiB.
double ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Levels 1 to 200 played by the bot headless, in bands of ten: each band's mean frame (the Tick alone,
// not the bot; all frames of its ten levels), the worst band, the last band against the first, and the
// heap allocations of level frames once a level's first second has passed.
constexpr int kBandLevels = 10;
constexpr int kLastBandedLevel = 200;
using kxbench::kLevelWarmFrames;

void BM_HeadlessLevelPerBand(benchmark::State& state) {
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const Data data = ShippedData();
    for (auto _ : state) {
        std::vector<double> bandCpu(kLastBandedLevel / kBandLevels, 0.0), bandFrames(bandCpu.size(), 0.0);
        std::vector<double> all;
        double worstLevel = 0.0, warmAllocations = 0.0, warmFrames = 0.0, growthFrames = 0.0, growthAllocations = 0.0;
        int completed = 0;
        for (int level = 1; level <= kLastBandedLevel; ++level) {
            const kxbench::BotRecording rec = kxbench::RecordBotLevel(data, level);
            const size_t band = static_cast<size_t>((level - 1) / kBandLevels);
            for (double ms : rec.tickCpuMs) bandCpu[band] += ms;
            bandFrames[band] += static_cast<double>(rec.tickCpuMs.size());
            worstLevel = std::max(worstLevel, kxbench::Mean(rec.tickCpuMs) * 1e3);
            all.insert(all.end(), rec.tickCpuMs.begin(), rec.tickCpuMs.end());
            for (size_t f = kLevelWarmFrames; f < rec.tickAllocations.size(); ++f, ++warmFrames) {
                warmAllocations += rec.tickAllocations[f];
                if (!rec.tickGrewPool[f]) continue;
                ++growthFrames;
                growthAllocations += rec.tickAllocations[f];
            }
            completed += rec.result == "completed" ? 1 : 0;
        }
        std::vector<double> means;
        for (size_t b = 0; b < bandCpu.size(); ++b) means.push_back(bandFrames[b] > 0 ? bandCpu[b] / bandFrames[b] * 1e3 : 0);
        const size_t worst = static_cast<size_t>(std::max_element(means.begin(), means.end()) - means.begin());
        state.counters["bands"] = static_cast<double>(means.size());
        state.counters["completed"] = completed;
        state.counters["first_band_mean_us"] = means.front();
        state.counters["last_band_mean_us"] = means.back();
        state.counters["worst_band_mean_us"] = means[worst];
        state.counters["worst_band_first_level"] = static_cast<double>(worst) * kBandLevels + 1;
        state.counters["worst_level_mean_us"] = worstLevel;
        state.counters["growth_last_vs_first"] = means.front() > 0.0 ? means.back() / means.front() : 0.0;
        state.counters["median_frame_us"] = kxbench::Median(all) * 1e3;
        state.counters["level_allocs_per_warm_frame"] = warmFrames > 0 ? warmAllocations / warmFrames : 0.0;
        // A pool filled by a level's worst case (the tank's volleys once its record is known) is growth,
        // not the steady frame.
        state.counters["level_pool_growth_frames"] = growthFrames;
        state.counters["level_allocs_per_warm_frame_without_pool_growth"] =
            warmFrames > growthFrames ? (warmAllocations - growthAllocations) / (warmFrames - growthFrames) : 0.0;
        kxbench::WriteAllocationSites("headless levels 1-200, past each level's first second, where no pool grew",
                                      warmFrames - growthFrames);
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_HeadlessLevelPerBand)->Unit(benchmark::kMillisecond)->Iterations(1);

// A level recorded from the bot headless, replayed frame for frame through the GL renderer at the
// size the arguments give; every 30 frames 30 bare clear-and-swap frames run on the same surface, so
// both see the same machine load. Medians are taken over the whole replay and over each phase
// (bouncing course, tank drive). Triangles are counted by the GL itself.
void BM_ReplayedLevelRenderedVsBare(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    kxgl::GlTestContext gl(width, height);
    if (!kxbench::GlReady(gl, state)) return;
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const Data data = ShippedData();
    const kxbench::BotRecording rec = kxbench::RecordBotLevel(data, kRenderedLevel);
    const float scale = static_cast<float>(width) / static_cast<float>(kxbench::kRecordedWidth);
    GLuint query = 0;
    glGenQueries(1, &query);
    for (auto _ : state) {
        platform::GlRenderBackend* backend = nullptr;
        auto engine = kxbench::LevelEngine(data, rec.level, rec.engineSeed,
                                           [&](platform::Engine&) {
                                               auto owned =
                                                   std::make_unique<platform::GlRenderBackend>([&gl] { gl.Swap(); });
                                               backend = owned.get();
                                               platform::RenderWorld::Get().SetBackend(std::move(owned));
                                           },
                                           {width, height});
        struct Costs {
            std::vector<double> wall, thread, process;
            void Add(const kxbench::FrameCost& c) {
                wall.push_back(c.wallMs);
                thread.push_back(c.threadCpuMs);
                process.push_back(c.processCpuMs);
            }
        };
        Costs all, bounce, tank, bare;
        std::vector<double> calls, triangles, bounceCalls, tankCalls, bounceTriangles, tankTriangles;
        platform::PointerState before;
        bool played = false;
        std::string result = "unfinished";
        for (size_t frame = 0; frame < rec.pointer.size(); ++frame) {
            kxbench::PushRecordedFrame(*engine, before, rec.pointer[frame], scale);
            before = rec.pointer[frame];
            glBeginQuery(GL_PRIMITIVES_GENERATED, query);
            const kxbench::FrameCost cost = kxbench::MeasureGlFrame([&] { engine->Tick(1.0f / 60.0f); });
            glEndQuery(GL_PRIMITIVES_GENERATED);
            GLuint primitives = 0;
            glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
            all.Add(cost);
            const kxbench::LevelPhase phase = kxbench::PhaseOf(*engine);
            if (phase == kxbench::LevelPhase::Bounce) bounce.Add(cost);
            if (phase == kxbench::LevelPhase::Tank) tank.Add(cost);
            calls.push_back(backend->DrawCallsLastFrame());
            triangles.push_back(primitives);
            if (phase == kxbench::LevelPhase::Bounce) bounceCalls.push_back(calls.back());
            if (phase == kxbench::LevelPhase::Bounce) bounceTriangles.push_back(primitives);
            if (phase == kxbench::LevelPhase::Tank) tankCalls.push_back(calls.back());
            if (phase == kxbench::LevelPhase::Tank) tankTriangles.push_back(primitives);
            played = played || kxbench::Playing();
            result = kxbench::LevelEnd(played);
            if (frame % 30 == 29)
                for (int i = 0; i < 30; ++i) bare.Add(kxbench::BareGlFrame(gl, width, height));
        }
        const double bw = kxbench::Median(bare.wall), bp = kxbench::Median(bare.process);
        auto report = [&](const std::string& suffix, const Costs& c) {
            const double w = kxbench::Median(c.wall), p = kxbench::Median(c.process);
            state.counters["frames" + suffix] = static_cast<double>(c.wall.size());
            state.counters["wall_ms" + suffix] = w;
            state.counters["wall_ratio" + suffix] = bw > 0.0 ? w / bw : 0.0;
            state.counters["process_cpu_ms" + suffix] = p;
            state.counters["process_cpu_ratio" + suffix] = bp > 0.0 ? p / bp : 0.0;
            state.counters["main_thread_cpu_ms" + suffix] = kxbench::Median(c.thread);
        };
        report("", all);
        report("_bounce", bounce);
        report("_tank", tank);
        // A recording that never ended measured no level at all (the bot never got to play it).
        state.counters["replay_ends_alike"] = result == rec.result && rec.result != "unfinished" ? 1 : 0;
        state.counters["bare_wall_ms"] = bw;
        state.counters["bare_process_cpu_ms"] = bp;
        state.counters["bare_main_thread_cpu_ms"] = kxbench::Median(bare.thread);
        state.counters["draw_calls_mean"] = kxbench::Mean(calls);
        state.counters["triangles_mean"] = kxbench::Mean(triangles);
        state.counters["draw_calls_mean_bounce"] = kxbench::Mean(bounceCalls);
        state.counters["draw_calls_mean_tank"] = kxbench::Mean(tankCalls);
        state.counters["triangles_mean_bounce"] = kxbench::Mean(bounceTriangles);
        state.counters["triangles_mean_tank"] = kxbench::Mean(tankTriangles);
        platform::RenderWorld::Get().SetBackend(nullptr);  // its GL objects go while the context lives
        engine.reset();
    }
    glDeleteQueries(1, &query);
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_ReplayedLevelRenderedVsBare)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same recorded level replayed drawn at 540 x 960, its heap allocations counted past its first second
// in each phase (bouncing course, tank drive), and of those the ones our own code asked for; a run of its
// own, since tracing each allocation's caller slows the driver's many.
void BM_ReplayedLevelAllocations(benchmark::State& state) {
    kxgl::GlTestContext gl(kxbench::kRecordedWidth, kxbench::kRecordedHeight);
    if (!kxbench::GlReady(gl, state)) return;
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const Data data = ShippedData();
    const kxbench::BotRecording rec = kxbench::RecordBotLevel(data, kRenderedLevel);
    for (auto _ : state) {
        auto engine = kxbench::LevelEngine(data, rec.level, rec.engineSeed, [&](platform::Engine&) {
            platform::RenderWorld::Get().SetBackend(std::make_unique<platform::GlRenderBackend>([&gl] { gl.Swap(); }));
        });
        struct Counts {
            double frames = 0, all = 0, own = 0;
        };
        Counts phases[3];  // indexed by LevelPhase
        platform::PointerState before;
        for (size_t frame = 0; frame < rec.pointer.size(); ++frame) {
            kxbench::PushRecordedFrame(*engine, before, rec.pointer[frame]);
            before = rec.pointer[frame];
            const bool warm = frame >= kLevelWarmFrames;
            const long long all = kxbench::AllocationCount(), own = kxbench::OwnAllocationCount();
            kxbench::TraceAllocationCallers(warm);
            kxbench::RecordAllocationSites(warm);
            engine->Tick(1.0f / 60.0f);
            glFinish();  // the driver's work for this frame belongs to it
            kxbench::RecordAllocationSites(false);
            kxbench::TraceAllocationCallers(false);
            if (!warm) continue;
            Counts& c = phases[static_cast<int>(kxbench::PhaseOf(*engine))];
            ++c.frames;
            c.all += static_cast<double>(kxbench::AllocationCount() - all);
            c.own += static_cast<double>(kxbench::OwnAllocationCount() - own);
        }
        const auto per = [](double n, double frames) { return frames > 0 ? n / frames : 0.0; };
        const Counts& bounce = phases[static_cast<int>(kxbench::LevelPhase::Bounce)];
        const Counts& tank = phases[static_cast<int>(kxbench::LevelPhase::Tank)];
        state.counters["frames_bounce"] = bounce.frames;
        state.counters["frames_tank"] = tank.frames;
        state.counters["allocs_per_frame"] = per(bounce.all + tank.all, bounce.frames + tank.frames);
        state.counters["own_allocs_per_frame"] = per(bounce.own + tank.own, bounce.frames + tank.frames);
        state.counters["own_allocs_per_frame_bounce"] = per(bounce.own, bounce.frames);
        state.counters["own_allocs_per_frame_tank"] = per(tank.own, tank.frames);
        kxbench::WriteAllocationSites("level drawn at 540x960, both phases past the first second",
                                      bounce.frames + tank.frames);
        platform::RenderWorld::Get().SetBackend(nullptr);  // its GL objects go while the context lives
        engine.reset();
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_ReplayedLevelAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resident memory once the level's music track is whole and malloc has handed its free pages back, in KiB:
// what the process holds, not a 5.6 MB track half made on its worker or the pages the allocator keeps.
double SettledResidentKiB(const Drovane::GameData& data, int level) {
    const std::optional<size_t> record = Drovane::LevelRecordFor(data, level);
    if (record) (void)Drovane::SynthesizedSounds::Music(data.Levels()[*record].backgroundMusicName)->FrameCount();
    malloc_trim(0);
    return ResidentKiB();
}

// Bytes malloc has handed out and not had back, in KiB.
double LiveHeapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

// Level 1 played by the bot, then levels 2 to 101, then level 1 again, each in its own engine as the app
// plays them: memory after the second play of level 1 against after the first. The same level both
// times, because each band of ten levels holds a track of its own; level 101 against level 1 measured
// the two tracks and how far the worker had got with one of them.
void BM_ResidentGrowthOver100Levels(benchmark::State& state) {
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const Data data = ShippedData();
    const kombrix::AutoplayRun run(data, 1);
    for (auto _ : state) {
        run.PlayLevel(1);
        const double rawFirst = ResidentKiB(), first = SettledResidentKiB(*data, 1), heapFirst = LiveHeapKiB();
        const auto bulletFirst = static_cast<double>(platform::BulletHeapBlocks());
        for (int level = 2; level <= 101; ++level) run.PlayLevel(level);
        run.PlayLevel(1);
        const double rawLast = ResidentKiB(), last = SettledResidentKiB(*data, 1), heapLast = LiveHeapKiB();
        const auto bulletLast = static_cast<double>(platform::BulletHeapBlocks());
        state.counters["rss_after_first_KiB"] = first;
        state.counters["rss_after_101_KiB"] = last;
        state.counters["growth_KiB"] = last - first;
        // As read at once, without waiting for the track or trimming: moves by megabytes from run to run.
        state.counters["untrimmed_growth_KiB"] = rawLast - rawFirst;
        state.counters["live_heap_growth_KiB"] = heapLast - heapFirst;
        // Blocks Bullet's recycler took from the heap meanwhile: it keeps them for the largest world played.
        state.counters["bullet_blocks_growth"] = bulletLast - bulletFirst;
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_ResidentGrowthOver100Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
