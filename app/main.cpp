// Entry point: reads the command line, opens the progress store and runs the game loop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/loop/HeadlessLoop.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteProgressStore.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    kombrix::CommandLine cl;
    std::string error;
    if (!kombrix::ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "kombrix: %s\nTry 'kombrix --help'.\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(kombrix::UsageText(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("kombrix %s\n", KOMBRIX_VERSION);
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    platform::SqliteProgressStore store;
    platform::PlayerPrefs::Install(&store);
    {
        platform::Engine engine(platform::EngineConfig{.seed = cl.seed});
        if (!cl.headless) {
            std::puts("kombrix: the window is not built yet; running the headless game loop instead.");
        }
        platform::HeadlessLoop loop(engine);
        const platform::HeadlessRunStats stats = loop.Run(cl.frames, [] { return g_stop != 0; });
        std::printf("kombrix: headless loop ran %lld frames (%.2f s of game time) in %.3f s of CPU; progress in %s\n",
                    stats.frames, stats.gameSeconds, stats.cpuSeconds, store.File().c_str());
    }
    platform::PlayerPrefs::Install(nullptr);
    return 0;
}
