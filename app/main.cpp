// Entry point: reads the command line and the designer's data, opens the progress store, runs the game.
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "app/AutoplayRun.h"
#include "app/CommandLine.h"
#include "app/LevelRun.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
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

    // Bad designer data stops start-up with the file and field named.
    // KOMBRIX_DATA_DIR points a designer's run at a working copy of the data files.
    const char* dataDir = std::getenv("KOMBRIX_DATA_DIR");
    auto loaded = dataDir && *dataDir ? Drovane::GameData::Load(dataDir) : Drovane::GameData::Load();
    if (!loaded.Ok()) {
        std::fprintf(stderr, "kombrix: %s\n", loaded.Error().c_str());
        return 2;
    }
    auto data = std::make_shared<const Drovane::GameData>(loaded.Value());

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    platform::SqliteProgressStore store;
    platform::PlayerPrefs::Install(&store);
    if (!cl.headless && !cl.autoplay) {
        // Until the window lands, a plain start lets the bot play the saved level headless.
        std::puts("kombrix: the window is not built yet; the autoplay bot plays your saved level headless.");
        cl.headless = true;
        cl.autoplay = true;
    }
    if (cl.autoplay) {
        // Without a level named, the bot plays the stored saved level.
        const int from = cl.levelFrom > 0 ? cl.levelFrom
                                          : platform::PlayerPrefs::GetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, 1);
        const int to = cl.levelFrom > 0 ? cl.levelTo : from;
        const long long limit = !cl.framesGiven ? kombrix::AutoplayRun::kDefaultFrameLimit
                               : cl.frames < 0  ? std::numeric_limits<long long>::max()
                                                : cl.frames;
        const kombrix::AutoplayRun run(data, cl.seed, limit);
        for (int level = from; level <= to && g_stop == 0; ++level) {
            const kombrix::LevelResult result = run.PlayLevel(level);
            std::printf("%s\n", cl.json ? result.Json().c_str() : result.Text().c_str());
            std::fflush(stdout);
        }
        platform::PlayerPrefs::Install(nullptr);
        return 0;
    }
    {
        platform::Engine engine(platform::EngineConfig{.seed = cl.seed});
        Drovane::RegisterGameScenes(engine, data);
        kombrix::LevelRun run(engine);
        run.Prepare(cl.level);
        engine.LoadScene(Drovane::kFirstScene);
        platform::HeadlessLoop loop(engine);
        const platform::HeadlessRunStats stats = loop.Run(cl.frames, [&] { return g_stop != 0 || run.Finished(); });
        std::printf("kombrix: level %d %s after %lld frames (%.2f s of game time, %.3f s of CPU); points %d\n",
                    run.Level(), run.Outcome().c_str(), stats.frames, stats.gameSeconds, stats.cpuSeconds, run.Points());
    }
    platform::PlayerPrefs::Install(nullptr);
    return 0;
}
