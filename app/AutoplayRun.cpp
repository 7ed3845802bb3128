// One autoplayed level: the bot acts before each fixed 1/60 s tick, the run watches the game's own state.
#include "app/AutoplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "course/PoolManager.h"
#include "platform/scene/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "views/EndGameViewController.h"
#include "views/ViewManager.h"

namespace kombrix {

namespace {

using namespace Drovane;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The value below which `share` of the samples lie (nearest rank).
double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0.0;
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(samples.size())));
    const size_t index = std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1);
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(index), samples.end());
    return samples[index];
}

const char* ObstacleName(ObstacleType type) {
    switch (type) {
        case SPIKE_OBSTACLE: return "spike";
        case FIRE_OBSTACLE: return "fire";
        case ICE_OBSTACLE: return "ice";
        case SAW_OBSTACLE: return "saw";
        default: return "obstacle";
    }
}

// What killed a character that died on the course: an obstacle standing where it is, else the fall.
std::string CourseDeath(const glm::vec3& at) {
    if (const PoolManager* pool = PoolManager::Instance())
        for (const auto& ref : pool->listObstacleController)
            if (const ObstacleController* o = ref.Get(); o && o->Owner().ActiveInHierarchy()) {
                const glm::vec3 q = o->transform().Position();
                if (std::fabs(q.x - at.x) < 3.0f && std::fabs(q.z - at.z) < 2.0f && std::fabs(q.y - at.y) < 3.0f)
                    return ObstacleName(o->GetObstacleType());
            }
    return "fell";
}

bool EndScreenShown() {
    const ViewManager* views = ViewManager::Instance();
    const EndGameViewController* end = views ? views->EndGameViewController() : nullptr;
    return end && end->Owner().ActiveInHierarchy();
}

}  // namespace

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
    return line;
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
    return line;
}

LevelResult AutoplayRun::PlayLevel(int level, AutoplayFrameHook* hook) const {
    LevelResult out;
    out.level = level;
    std::vector<double> cpu;
    {
        platform::Engine engine(platform::EngineConfig{.seed = LevelSeed(seed_, level)});
        engine.SetScreenSize(540, 960);
        if (hook) hook->OnEngineMade(engine);
        RegisterGameScenes(engine, data_, options_);
        platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
        engine.LoadScene(kPlayScene);
        AutoplayBot bot(engine);
        bool played = false;
        while (out.frames < frameLimit_ && !engine.QuitRequested()) {
            if (stop_ && stop_()) break;
            if (hook && !hook->BeforeTick(engine)) break;
            bot.BeforeTick();
            const double start = ThreadCpuMs();
            engine.Tick(1.0f / 60.0f);
            cpu.push_back(ThreadCpuMs() - start);
            ++out.frames;
            if (hook) hook->AfterTick(engine);

            const IngameManager* ingame = IngameManager::Instance();
            const PlayerController* player = PlayerController::Instance();
            if (!ingame || !player) continue;
            const IngameState state = ingame->GetIngameState();
            if (state == IngameState::Ingame_Playing) played = true;
            if (out.pointsCarried < 0 && player->LandedOnLastPlatform()) out.pointsCarried = player->CurrentPoint();
            if (out.how.empty() && player->GetPlayerState() == PlayerState::Player_Died)
                out.how = player->LandedOnLastPlatform() ? "crashed into a wall"
                                                         : CourseDeath(player->transform().Position());
            if (played && state == IngameState::Ingame_CompleteLevel) out.result = "completed";
            if (played && state == IngameState::Ingame_GameOver) out.result = "failed";
            if (out.result != "unfinished" && EndScreenShown()) break;
        }
        if (out.result != "failed")
            out.how.clear();
        else if (out.how.empty())
            out.how = "unknown";
        if (const ServicesManager* services = ServicesManager::Instance())
            if (const CoinManager* coins = services->GetCoinManager()) out.coinsCollected = coins->CollectedCoins();
        engine.Quit();  // as the app's exit: components hear it and the store flushes
        if (hook) hook->OnEngineDone(engine);
    }
    out.cpuMsMedian = Percentile(cpu, 0.5);
    out.cpuMsP99 = Percentile(cpu, 0.99);
    out.savedLevelAfter = SavedProgress::SavedLevel();
    return out;
}

}  // namespace kombrix
