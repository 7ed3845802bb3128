// One autoplayed level: the bot acts before each fixed 1/60 s tick, the run watches the game's own state.
#include "app/AutoplayRun.h"

#include <cstdio>

#include "app/AutoplayBot.h"
#include "app/LevelWatch.h"
#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"

namespace kombrix {

uint64_t AutoplayRun::LevelSeed(uint64_t seed, int level) {
    // Levels of one band would otherwise replay the same course; the odd constant spreads them apart.
    return seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(level)) * 0x9E3779B97F4A7C15ull);
}

std::string LevelResult::Text() const {
    char line[320];
    const std::string outcome = how.empty() ? result : result + " (" + how + ")";
    const std::string carried = pointsCarried < 0 ? std::string("no points carried to the tank")
                                                  : std::to_string(pointsCarried) + " points carried to the tank";
    std::snprintf(line, sizeof line,
                  "level %d: %s; %s; %d coins collected; %lld frames; CPU per frame median %.3f ms, p99 %.3f ms", level,
                  outcome.c_str(), carried.c_str(), coinsCollected, frames, cpuMsMedian, cpuMsP99);
    if (!flow) return line;
    const std::string reward =
        dailyReward ? "daily reward " + std::to_string(*dailyReward) + " coins" : std::string("no daily reward");
    return std::string(line) + "; balance " + std::to_string(balance) + " coins; " + reward;
}

std::string LevelResult::Json() const {
    char line[400];
    const std::string howJson = how.empty() ? std::string("null") : "\"" + how + "\"";
    const std::string carried = pointsCarried < 0 ? std::string("null") : std::to_string(pointsCarried);
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"result\":\"%s\",\"how\":%s,\"points_carried\":%s,\"coins_collected\":%d,"
                  "\"frames\":%lld,\"cpu_ms_median\":%.4f,\"cpu_ms_p99\":%.4f,\"saved_level_after\":%d}",
                  level, result.c_str(), howJson.c_str(), carried.c_str(), coinsCollected, frames, cpuMsMedian,
                  cpuMsP99, savedLevelAfter);
    if (!flow) return line;
    std::string json(line);
    json.pop_back();  // the closing brace: the flow's fields go inside the same object
    json += ",\"balance\":" + std::to_string(balance) +
            ",\"daily_reward\":" + (dailyReward ? std::to_string(*dailyReward) : std::string("null")) + "}";
    return json;
}

LevelResult AutoplayRun::PlayLevel(int level, AutoplayFrameHook* hook) const {
    LevelResult out;
    {
        platform::Engine engine(platform::EngineConfig{.seed = LevelSeed(seed_, level)});
        engine.SetScreenSize(540, 960);
        if (hook) hook->OnEngineMade(engine);
        Drovane::RegisterGameScenes(engine, data_, options_);
        platform::PlayerPrefs::SetInt(Drovane::PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
        engine.LoadScene(Drovane::kPlayScene);
        AutoplayBot bot(engine);
        LevelWatch watch(level);
        while (watch.Frames() < frameLimit_ && !engine.QuitRequested()) {
            if (stop_ && stop_()) break;
            if (hook && !hook->BeforeTick(engine)) break;
            bot.BeforeTick();
            const double start = LevelWatch::ThreadCpuMs();
            engine.Tick(1.0f / 60.0f);
            watch.CountFrame(LevelWatch::ThreadCpuMs() - start);
            if (hook) hook->AfterTick(engine);
            if (watch.Observe()) break;
        }
        out = watch.Result();
        engine.Quit();  // as the app's exit: components hear it and the store flushes
        if (hook) hook->OnEngineDone(engine);
    }
    out.savedLevelAfter = Drovane::SavedProgress::SavedLevel();
    return out;
}

}  // namespace kombrix
