// The bot's headless levels as one program for both builds: natively, and in wasm under Node. Prints each
// level's result and the wall time per tick, so the two builds' ticks can be set side by side.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AutoplayRun.h"
#include "app/RunProgress.h"
#include "content/GameData.h"
#include "platform/store/MemoryProgressStore.h"

// Usage: kombrix_headless_tick DATA_DIR FROM TO
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kombrix_headless_tick DATA_DIR FROM TO\n");
        return 2;
    }
    auto loaded = Drovane::GameData::Load(argv[1]);
    if (!loaded.Ok()) {
        std::fprintf(stderr, "kombrix: %s\n", loaded.Error().c_str());
        return 2;
    }
    const auto data = std::make_shared<const Drovane::GameData>(loaded.Value());
    platform::MemoryProgressStore store;
    kombrix::RunProgress progress(store);
    const kombrix::AutoplayRun run(data, 1);
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int level = std::atoi(argv[2]); level <= std::atoi(argv[3]); ++level) {
        const kombrix::LevelResult result = run.PlayLevel(level);
        frames += result.frames;
        std::printf("%s\n", result.Text().c_str());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("ticks: %lld in %.1f ms, %.4f ms a tick (level set-up included)\n", frames, ms,
                frames > 0 ? ms / static_cast<double>(frames) : 0.0);
    return 0;
}
