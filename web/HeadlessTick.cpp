// The bot's headless levels compiled to wasm, for Node: the same report lines as `kombrix --headless --autoplay`.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AutoplayRun.h"
#include "app/RunProgress.h"
#include "content/GameData.h"
#include "platform/store/MemoryProgressStore.h"

// Usage: node kombrix_web_headless.js DATA_DIR FROM TO
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: kombrix_web_headless DATA_DIR FROM TO\n");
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
    for (int level = std::atoi(argv[2]); level <= std::atoi(argv[3]); ++level)
        std::printf("%s\n", run.PlayLevel(level).Text().c_str());
    return 0;
}
