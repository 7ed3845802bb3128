// Whole levels played by the autoplay bot, headless: simulation speed, peak memory and completion per band.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>
#include <memory>

#include "app/AutoplayRun.h"
#include "content/GameData.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

double ProcessCpuSeconds() {
    // CPU time summed over all threads of the process, so time spent sleeping does not count.
    // Seconds and nanoseconds are joined: 2 s and 500,000,000 ns give 2.5.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Levels 1 to 20 at seed 1, each in its own engine, as `kombrix --headless --autoplay --levels 1-20` plays them.
void BM_AutoplayLevels1To20(benchmark::State& state) {
    platform::MemoryProgressStore store;
    // The store is installed by address, so it must stay alive until the Install(nullptr) at the
    // end.
    platform::PlayerPrefs::Install(&store);
    auto data = std::make_shared<const Drovane::GameData>(Drovane::GameData::Load().Value());
    const kombrix::AutoplayRun run(data, 1);
    long long frames = 0;
    double cpu = 0.0;
    int completed[4] = {0, 0, 0, 0};
    int played[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        for (int level = 1; level <= 20; ++level) {
            const kombrix::LevelResult r = run.PlayLevel(level);
            frames += r.frames;
            // Integer division sorts levels into bands of five: levels 1 and 5 give 0, level 6
            // gives 1, level 20 gives 3.
            ++played[(level - 1) / 5];
            if (r.result == "completed") ++completed[(level - 1) / 5];
        }
        cpu += ProcessCpuSeconds() - start;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames_per_cpu_s"] = cpu > 0.0 ? static_cast<double>(frames) / cpu : 0.0;
    // Linux reports ru_maxrss in KiB. It is the peak of the whole process, so benchmarks run
    // earlier in it count too.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const char* bands[4] = {"done_1_5", "done_6_10", "done_11_15", "done_16_20"};
    // Three iterations play each band 15 times, so 12 completions show as 0.8.
    for (int b = 0; b < 4; ++b)
        state.counters[bands[b]] = played[b] ? static_cast<double>(completed[b]) / static_cast<double>(played[b]) : 0.0;
    platform::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_AutoplayLevels1To20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
