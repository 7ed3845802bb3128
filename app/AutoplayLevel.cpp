// One autoplayed level: the bot acts before each fixed 1/60 s tick, the run watches the game's own state.
#include "app/AutoplayLevel.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "content/Scenes.h"
#include "core/IngameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "core/SavedProgress.h"
#include "course/PoolManager.h"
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

AutoplayLevel::AutoplayLevel(const std::shared_ptr<const GameData>& data, uint64_t engineSeed, int level,
                             long long frameLimit, AutoplayFrameHook* hook)
    : engine_(std::make_unique<platform::Engine>(platform::EngineConfig{.seed = engineSeed})),
      hook_(hook),
      frameLimit_(frameLimit) {
    out_.level = level;
    engine_->SetScreenSize(540, 960);
    if (hook_) hook_->OnEngineMade(*engine_);
    RegisterGameScenes(*engine_, data);
    platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, level);
    engine_->LoadScene(kPlayScene);
    bot_ = std::make_unique<AutoplayBot>(*engine_);
}

AutoplayLevel::~AutoplayLevel() = default;

bool AutoplayLevel::Over() const { return ended_ || out_.frames >= frameLimit_ || engine_->QuitRequested(); }

bool AutoplayLevel::Step() {
    if (!engine_ || Over()) return false;
    if (hook_ && !hook_->BeforeTick(*engine_)) {
        ended_ = true;
        return false;
    }
    bot_->BeforeTick();
    const double start = ThreadCpuMs();
    engine_->Tick(1.0f / 60.0f);
    cpu_.push_back(ThreadCpuMs() - start);
    ++out_.frames;
    if (hook_) hook_->AfterTick(*engine_);

    const IngameManager* ingame = IngameManager::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (!ingame || !player) return true;
    const IngameState state = ingame->GetIngameState();
    if (state == IngameState::Ingame_Playing) played_ = true;
    if (out_.pointsCarried < 0 && player->LandedOnLastPlatform()) out_.pointsCarried = player->CurrentPoint();
    if (out_.how.empty() && player->GetPlayerState() == PlayerState::Player_Died)
        out_.how = player->LandedOnLastPlatform() ? "crashed into a wall" : CourseDeath(player->transform().Position());
    if (played_ && state == IngameState::Ingame_CompleteLevel) out_.result = "completed";
    if (played_ && state == IngameState::Ingame_GameOver) out_.result = "failed";
    if (out_.result != "unfinished" && EndScreenShown()) ended_ = true;
    return true;
}

LevelResult AutoplayLevel::Finish() {
    LevelResult out = out_;
    if (!engine_) return out;
    if (out.result != "failed")
        out.how.clear();
    else if (out.how.empty())
        out.how = "unknown";
    if (const ServicesManager* services = ServicesManager::Instance())
        if (const CoinManager* coins = services->GetCoinManager()) out.coinsCollected = coins->CollectedCoins();
    engine_->Quit();  // as the app's exit: components hear it and the store flushes
    if (hook_) hook_->OnEngineDone(*engine_);
    bot_.reset();
    engine_.reset();
    out.cpuMsMedian = Percentile(cpu_, 0.5);
    out.cpuMsP99 = Percentile(cpu_, 0.99);
    out.savedLevelAfter = SavedProgress::SavedLevel();
    return out;
}

}  // namespace kombrix
