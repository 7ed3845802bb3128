// Reading a level's outcome, its cause of death and its CPU time per frame from the play scene.
#include "app/LevelWatch.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/IngameManager.h"
#include "core/SavedProgress.h"
#include "course/PoolManager.h"
#include "player/PlayerController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "views/EndGameViewController.h"
#include "views/ViewManager.h"

namespace kombrix {

namespace {

using namespace Drovane;

// The value below which `share` of the samples lie (nearest rank).
double Percentile(std::vector<double> samples, double share) {
    // Takes the samples by value because nth_element reorders them. With 5 samples and a share of
    // 0.5 the rank is ceil(2.5) = 3, so index 2, the third smallest, is returned. A rank of 0 is
    // caught before the subtraction, which would wrap around in size_t.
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
    // Inactive obstacles in the pool are skipped. The first one in list order within 3 units in x
    // and y and 2 in z names the death, even if another is nearer.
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

// Time the thread spends asleep is not counted. A single reading means little; callers subtract
// two taken on the same thread. For example, 2 s and 500,000,000 ns give 2500 ms.
double LevelWatch::ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void LevelWatch::CountFrame(double cpuMs) {
    cpu_.push_back(cpuMs);
    ++out_.frames;
}

bool LevelWatch::Observe() {
    const IngameManager* ingame = IngameManager::Instance();
    const PlayerController* player = PlayerController::Instance();
    if (!ingame || !player) return false;
    const IngameState state = ingame->GetIngameState();
    // Stays set once play has been seen. The ending states below count only after that, so one
    // read before play began cannot settle the result.
    if (state == IngameState::Ingame_Playing) played_ = true;
    // A negative value means no points were taken yet; the first landing with a count of zero or
    // more fixes them.
    if (out_.pointsCarried < 0 && player->LandedOnLastPlatform()) out_.pointsCarried = player->CurrentPoint();
    // The cause is read on the first tick that shows the death, while the character's position
    // still tells what it hit, and is then kept.
    if (out_.how.empty() && player->GetPlayerState() == PlayerState::Player_Died)
        out_.how =
            player->LandedOnLastPlatform() ? "crashed into a wall" : CourseDeath(player->transform().Position());
    if (played_ && state == IngameState::Ingame_CompleteLevel) out_.result = "completed";
    if (played_ && state == IngameState::Ingame_GameOver) out_.result = "failed";
    // A settled result is not enough: the caller keeps ticking until the end screen is active as
    // well.
    return out_.result != "unfinished" && EndScreenShown();
}

LevelResult LevelWatch::Result() const {
    LevelResult out = out_;
    // Works on a copy, so it can be called in mid-level without disturbing the watch. A cause
    // noted by Observe is dropped unless the level failed, and a failure without one reads
    // "unknown".
    if (out.result != "failed")
        out.how.clear();
    else if (out.how.empty())
        out.how = "unknown";
    if (const ServicesManager* services = ServicesManager::Instance())
        if (const CoinManager* coins = services->GetCoinManager()) out.coinsCollected = coins->CollectedCoins();
    out.cpuMsMedian = Percentile(cpu_, 0.5);
    out.cpuMsP99 = Percentile(cpu_, 0.99);
    out.savedLevelAfter = SavedProgress::SavedLevel();
    return out;
}

}  // namespace kombrix
