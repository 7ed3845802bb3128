// Entry point: reads the command line and the designer's data, opens the progress store, runs the game.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/CommandLine.h"
#include "app/FlowRun.h"
#include "app/FlushReport.h"
#include "app/FrameSnapshot.h"
#include "app/FrameTrace.h"
#include "app/GameWindow.h"
#include "app/LevelRun.h"
#include "app/OnlineBoard.h"
#include "app/RunProgress.h"
#include "app/StartupTrace.h"
#include "app/WindowedAutoplay.h"
#include "content/GameData.h"
#include "content/IngameScene.h"
#include "content/Scenes.h"
#include "content/SynthesizedSounds.h"
#include "core/SavedProgress.h"
#include "platform/loop/HeadlessLoop.h"
#include "platform/notify/DesktopNotificationBackend.h"
#include "platform/notify/Notifications.h"
#include "platform/os/Share.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/DesktopShareBackend.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/store/SqliteProgressStore.h"

namespace {

using DataPtr = std::shared_ptr<const Drovane::GameData>;

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

platform::WindowOptions WindowOptionsFor(const kombrix::CommandLine& cl) {
    platform::WindowOptions options;
    if (cl.windowWidth > 0) {
        options.width = cl.windowWidth;
        options.height = cl.windowHeight;
    }
    options.fullscreen = cl.fullscreen;
    options.msaaSamples = cl.msaaSamples;
    return options;
}

// The music name of the first level this run plays ("" for none): the asked one, else the saved one.
std::string FirstMusicName(const Drovane::GameData& data, const kombrix::CommandLine& cl) {
    const int level = cl.level > 0 ? cl.level : cl.levelFrom > 0 ? cl.levelFrom : Drovane::SavedProgress::SavedLevel();
    const std::optional<size_t> record = Drovane::LevelRecordFor(data, level);
    return record ? data.Levels()[*record].backgroundMusicName : std::string();
}

// True once SIGINT or SIGTERM arrived: every loop stops at its next frame.
bool StopAsked() { return g_stop != 0; }

// The frame limit of --frames for autoplay (per level, or per screen of the flow).
long long AutoplayFrameLimit(const kombrix::CommandLine& cl) {
    return !cl.framesGiven ? kombrix::AutoplayRun::kDefaultFrameLimit
           : cl.frames < 0 ? std::numeric_limits<long long>::max()
                           : cl.frames;
}

void PrintLine(const kombrix::CommandLine& cl, const kombrix::LevelResult& result) {
    std::printf("%s\n", cl.json ? result.Json().c_str() : result.Text().c_str());
    std::fflush(stdout);
}

// The bot plays the whole app from the home screen: one line per play, B - A + 1 plays.
int RunFlow(const DataPtr& data, const kombrix::CommandLine& cl, kombrix::WindowedAutoplay* window) {
    const int lines = cl.levelFrom > 0 ? cl.levelTo - cl.levelFrom + 1 : 1;
    kombrix::FlowRun run(data, cl.seed, AutoplayFrameLimit(cl), StopAsked);
    run.PlayWith({.classicCamera = cl.classicCamera});
    // The flow bot plays as a person does, so its completed levels reach the online board.
    run.ConnectBoard(kombrix::OnlineBoard::Resolve());
    if (!cl.username.empty())
        run.RegisterName(cl.username, [](const std::string& line) { std::fprintf(stderr, "kombrix: %s\n", line.c_str()); });
    const kombrix::FlowOutcome outcome = run.Run(
        cl.levelFrom, lines, [&](const kombrix::LevelResult& line) { PrintLine(cl, line); }, window);
    if (window && !window->Error().empty()) {
        std::fprintf(stderr, "kombrix: %s\n", window->Error().c_str());
        return 1;
    }
    if (outcome.underWay) PrintLine(cl, *outcome.underWay);
    if (!outcome.stuckOn.empty()) {
        std::fprintf(stderr, "kombrix: the flow bot is stuck on the %s screen (no way on within %lld frames)\n",
                     outcome.stuckOn.c_str(), AutoplayFrameLimit(cl));
        return 1;
    }
    return 0;
}

// The bot plays the asked levels (else the stored saved level), one result line each.
int RunAutoplay(const DataPtr& data, const kombrix::CommandLine& cl, kombrix::WindowedAutoplay* window) {
    if (cl.flow) return RunFlow(data, cl, window);
    const int from = cl.levelFrom > 0 ? cl.levelFrom : Drovane::SavedProgress::SavedLevel();
    const int to = cl.levelFrom > 0 ? cl.levelTo : from;
    const long long limit = AutoplayFrameLimit(cl);
    const kombrix::AutoplayRun run(data, cl.seed, limit, StopAsked, {.classicCamera = cl.classicCamera});
    // The last level ends the loop before the count moves on, so a range up to the top never wraps.
    for (int level = from; !StopAsked() && !(window && window->Stopped()); ++level) {
        const kombrix::LevelResult result = run.PlayLevel(level, window);
        if (window && !window->Error().empty()) {
            std::fprintf(stderr, "kombrix: %s\n", window->Error().c_str());
            return 1;
        }
        PrintLine(cl, result);
        if (level >= to) break;
    }
    return 0;
}

// Today's headless level: nobody steers; reports how the bouncing phase ended.
int RunHeadlessLevel(const DataPtr& data, const kombrix::CommandLine& cl) {
    platform::Engine engine(platform::EngineConfig{.seed = cl.seed});
    Drovane::RegisterGameScenes(engine, data, {.classicCamera = cl.classicCamera});
    kombrix::LevelRun run(engine);
    run.Prepare(cl.level);
    engine.LoadScene(Drovane::kPlayScene);
    platform::HeadlessLoop loop(engine);
    const platform::HeadlessRunStats stats = loop.Run(cl.frames, [&] { return StopAsked() || run.Finished(); });
    std::printf("kombrix: level %d %s after %lld frames (%.2f s of game time, %.3f s of CPU); points %d\n", run.Level(),
                run.Outcome().c_str(), stats.frames, stats.gameSeconds, stats.cpuSeconds, run.Points());
    return 0;
}

// One line on how the asked-for snapshot went; false when it was not written.
bool ReportSnapshot(kombrix::FrameSnapshot::Status status, const std::string& why, const kombrix::CommandLine& cl) {
    if (status == kombrix::FrameSnapshot::Status::Written) {
        std::printf("kombrix: frame %lld written to %s\n", cl.snapshotFrame, cl.snapshotPath.c_str());
        return true;
    }
    if (status == kombrix::FrameSnapshot::Status::Failed)
        std::fprintf(stderr, "kombrix: could not write frame %lld to %s: %s\n", cl.snapshotFrame,
                     cl.snapshotPath.c_str(), why.c_str());
    else
        std::fprintf(stderr, "kombrix: the run ended before frame %lld to %s\n", cl.snapshotFrame,
                     cl.snapshotPath.c_str());
    return false;
}

// A person plays in the window until it closes, starting at home (or in the level asked for).
int RunWindowed(const DataPtr& data, const kombrix::CommandLine& cl, kombrix::GameWindow& window) {
    platform::Engine engine(platform::EngineConfig{.seed = cl.seed});
    std::string error;
    if (!window.Equip(engine, error)) {
        std::fprintf(stderr, "kombrix: %s\n", error.c_str());
        return 1;
    }
    // A person's play from home is the one run that talks to the online board; `--level` plays offline.
    if (cl.level == 0) kombrix::OnlineBoard::Connect(engine, kombrix::OnlineBoard::Resolve());
    Drovane::RegisterGameScenes(engine, data, {.classicCamera = cl.classicCamera});
    kombrix::LevelRun level(engine);
    level.Prepare(cl.level);
    kombrix::StartupTrace::Mark("scenes registered");
    // A person starts at home; a level asked for on the command line is played straight away.
    engine.LoadScene(cl.level > 0 ? Drovane::kPlayScene : cl.shop ? Drovane::kShopScene : Drovane::kFirstScene);
    kombrix::StartupTrace::Mark("first scene built");
    if (cl.snapshotFrame > 0) engine.GetSubsystem<kombrix::FrameSnapshot>().Arm(cl.snapshotFrame, cl.snapshotPath);
    platform::WindowLoop loop(engine, window.Window());
    const platform::WindowRunStats stats = loop.Run(cl.framesGiven ? cl.frames : -1, StopAsked);
    window.Window().Attach(nullptr);
    if (cl.snapshotFrame > 0) {
        const kombrix::FrameSnapshot& snapshot = engine.GetSubsystem<kombrix::FrameSnapshot>();
        if (!ReportSnapshot(snapshot.Result(), snapshot.Error(), cl)) return 1;
    }
    std::printf("kombrix: %lld frames in %.2f s (%.1f frames a second)\n", stats.frames, stats.wallSeconds,
                stats.wallSeconds > 0.0 ? static_cast<double>(stats.frames) / stats.wallSeconds : 0.0);
    return 0;
}

// `openedProgress` waits for the progress store (opened beside the window) and gives it.
int RunGame(const DataPtr& data, kombrix::CommandLine cl, const std::function<kombrix::RunProgress&()>& openedProgress) {
    if (cl.headless) {
        openedProgress();
        return cl.autoplay ? RunAutoplay(data, cl, nullptr) : RunHeadlessLevel(data, cl);
    }
    // A snapshot that could never be written fails now, not after the frames it waits for.
    if (std::string why; cl.snapshotFrame > 0 && !kombrix::FrameSnapshot::CanWrite(cl.snapshotPath, why)) {
        ReportSnapshot(kombrix::FrameSnapshot::Status::Failed, why, cl);
        return 1;
    }
    kombrix::GameWindow window(WindowOptionsFor(cl));
    kombrix::StartupTrace::Mark("window opened");
    kombrix::RunProgress& progress = openedProgress();
    if (!window.Ok()) {
        if (cl.WindowAsked()) {
            std::fprintf(stderr, "kombrix: %s\n", window.Error().c_str());
            return 1;
        }
        std::printf("kombrix: no window (%s); the autoplay bot plays the saved level headless instead%s.\n",
                    window.Error().c_str(), cl.keepProgress ? "" : ", on a copy of your progress");
        std::fflush(stdout);
        if (!cl.keepProgress) progress.PlayOnCopy();
        if (cl.level > 0 && cl.levelFrom == 0) cl.levelFrom = cl.levelTo = cl.level;
        return RunAutoplay(data, cl, nullptr);
    }
    if (!cl.autoplay) return RunWindowed(data, cl, window);
    kombrix::WindowedAutoplay hook(window, StopAsked);
    if (cl.snapshotFrame > 0) hook.ArmSnapshot(cl.snapshotFrame, cl.snapshotPath);
    std::optional<kombrix::FrameTrace> trace;
    if (!cl.frameTracePath.empty()) {
        trace.emplace(cl.frameTracePath);
        if (!trace->Ok()) {
            std::fprintf(stderr, "kombrix: %s\n", trace->Error().c_str());
            return 1;
        }
        hook.TraceFrames(&*trace);
    }
    const int status = RunAutoplay(data, cl, &hook);
    if (status != 0 || cl.snapshotFrame == 0) return status;
    if (!ReportSnapshot(hook.SnapshotResult(), hook.SnapshotError(), cl)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kombrix::StartupTrace::Mark("main entered");
    kombrix::CommandLine cl;
    std::string error;
    if (!kombrix::ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "kombrix: %s\nTry 'kombrix --help'.\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(kombrix::UsageText(), stdout);
        std::printf("\nYour progress file on this machine: %s\n", platform::SqliteProgressStore::DefaultFile().c_str());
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
    kombrix::StartupTrace::Mark("data loaded");
    // Installed before SDL starts, so SDL leaves them alone and a signal ends the run through us.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The progress file opens on a worker while SDL opens the window: on a first start it is created and
    // synced, milliseconds the first frame need not wait for. Nothing reads progress before the join.
    std::optional<platform::SqliteProgressStore> store;
    std::optional<kombrix::RunProgress> progress;
    std::thread opening([&] {
        store.emplace();
        if (cl.reportFlushes) store->SetFlushListener(kombrix::PrintFlushed);
        progress.emplace(*store);
        if (cl.PlaysOnCopy()) progress->PlayOnCopy();
        kombrix::StartupTrace::Mark("progress store opened");
        // The sounds are made on workers while the window and the renderer start up: the effects and
        // the track of the first level played.
        Drovane::SynthesizedSounds::Prepare(FirstMusicName(*data, cl));
    });
    const auto openedProgress = [&]() -> kombrix::RunProgress& {
        if (opening.joinable()) opening.join();
        return *progress;
    };
    platform::DesktopShareBackend share;
    platform::Share::Install(&share);
    // The named icons ship beside the shipped data (a designer's data folder carries none).
    platform::DesktopNotificationBackend reminders(Drovane::GameData::DefaultDataDir().parent_path() / "icons");
    platform::Notifications::Install(&reminders);
    const int status = RunGame(data, cl, openedProgress);
    openedProgress();  // a run that ended before it needed the store
    platform::Notifications::Install(nullptr);
    platform::Share::Install(nullptr);
    return status;
}
