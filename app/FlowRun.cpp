// The flow run's loop: the bot acts before each fixed 1/60 s tick and watches what the tick did.
#include "app/FlowRun.h"

#include "app/FlowBot.h"
#include "app/LevelWatch.h"
#include "app/OnlineBoard.h"
#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"

namespace kombrix {

FlowOutcome FlowRun::Run(int firstLevel, int lines, const std::function<void(const LevelResult&)>& onLine,
                         AutoplayFrameHook* hook) const {
    FlowOutcome outcome;
    platform::Engine engine(platform::EngineConfig{.seed = seed_});
    engine.SetScreenSize(540, 960);
    if (hook) hook->OnEngineMade(engine);
    if (board_) OnlineBoard::Connect(engine, *board_, boardTimeoutSeconds_);
    Drovane::RegisterGameScenes(engine, data_, options_);
    if (firstLevel > 0) platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, firstLevel);
    engine.LoadScene(Drovane::kFirstScene);
    FlowBot bot(engine, seed_, lines, onLine);
    if (!username_.empty()) bot.RegisterName(username_, onNotice_);
    bot.AfterTick(0.0);  // the first scene is built: the bot takes in where it stands
    while (!engine.QuitRequested()) {
        if (stop_ && stop_()) break;
        if (hook && !hook->BeforeTick(engine)) break;
        bot.BeforeTick();
        const double start = LevelWatch::ThreadCpuMs();
        engine.Tick(1.0f / 60.0f);
        const double cpu = LevelWatch::ThreadCpuMs() - start;
        if (hook) hook->AfterTick(engine);
        bot.AfterTick(cpu);
        if (bot.Finished()) break;
        if (bot.FramesOnScreen() >= frameLimit_) {
            outcome.stuckOn = bot.ScreenName();
            break;
        }
    }
    outcome.finished = bot.Finished();
    if (!outcome.finished) outcome.underWay = bot.LineUnderWay();
    engine.Quit();  // as the app's exit: components hear it and the store flushes
    if (hook) hook->OnEngineDone(engine);
    return outcome;
}

}  // namespace kombrix
