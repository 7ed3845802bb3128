// The play scene's costs: a steady bouncing frame (CPU and heap allocations), building it when the
// level band (and with it the music) changes, and planning a course.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/EndlessLevel.h"
#include "content/GameData.h"
#include "content/IngameScene.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/scene/Engine.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"

using namespace Drovane;

namespace {

void BM_PlaySceneSteadyBouncingFrame(benchmark::State& state) {
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        auto data = std::make_shared<const GameData>(GameData::Load().Value());
        RegisterGameScenes(engine, data);
        engine.LoadScene("Ingame");
        IngameManager::Instance()->listLevelConfiguration = {kxbench::EndlessLevel()};
        // Warm up: every pool reaches its steady size after a few dozen platforms; the trap and booster
        // pools keep growing now and then for a while, whenever the random course sets a new high.
        for (int i = 0; i < 60 * 60 * 10; ++i) engine.Tick(1.0f / 60.0f);
        long long frames = 0, growthFrames = 0, growthAllocations = 0;
        const long long before = kxbench::AllocationCount();
        for (auto _ : state) {
            const size_t objects = engine.ObjectCount();
            const long long allocations = kxbench::AllocationCount();
            engine.Tick(1.0f / 60.0f);
            ++frames;
            // A frame in which a pool cloned one more piece than ever before: growth, not the steady frame.
            if (engine.ObjectCount() != objects) {
                ++growthFrames;
                growthAllocations += kxbench::AllocationCount() - allocations;
            }
        }
        const long long all = kxbench::AllocationCount() - before;
        state.counters["allocs_per_frame"] = static_cast<double>(all) / static_cast<double>(frames);
        state.counters["allocs_per_frame_without_pool_growth"] =
            frames > growthFrames
                ? static_cast<double>(all - growthAllocations) / static_cast<double>(frames - growthFrames)
                : 0.0;
        state.counters["pool_growth_frames"] = static_cast<double>(growthFrames);
        state.counters["living"] = PlayerController::Instance()->GetPlayerState() == PlayerState::Player_Living ? 1 : 0;
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_PlaySceneSteadyBouncingFrame)->Unit(benchmark::kMicrosecond);

// The scene switch a band change makes: the play scene built for a level whose music is not the one
// held (levels 1 and 11 in turn), as the first frame of the next level waits for it.
void BM_PlaySceneBuildOnABandChange(benchmark::State& state) {
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine;
        auto data = std::make_shared<const GameData>(GameData::Load().Value());
        const auto musicOf = [&data](int level) { return data->Levels()[LevelRecordFor(*data, level).value()].backgroundMusicName; };
        if (musicOf(1) == musicOf(11)) state.SkipWithError("levels 1 and 11 share their music");
        RegisterGameScenes(engine, data);
        int level = 1;
        for (auto _ : state) {
            level = level == 1 ? 11 : 1;
            platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
            engine.LoadScene(kPlayScene);
        }
    }
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_PlaySceneBuildOnABandChange)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CoursePlan25Platforms9Walls(benchmark::State& state) {
    platform::Engine engine;
    LevelConfiguration c;
    c.minPlatformAmount = c.maxPlatformAmount = 25;
    c.minWallAmount = c.maxWallAmount = 9;
    PlayerParams player;
    std::vector<PlatformParams> platforms;
    std::vector<WallParams> walls;
    for (auto _ : state) {
        IngameManager::PlanCourse(c, player, platforms, walls);
        benchmark::DoNotOptimize(platforms.data());
    }
}
BENCHMARK(BM_CoursePlan25Platforms9Walls)->Unit(benchmark::kNanosecond);

}  // namespace
