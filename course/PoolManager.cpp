// Linear scans over lists that only grow: the oldest free instance wins, a clone only when none is free.
#include "course/PoolManager.h"

#include <algorithm>

#include "course/ComponentPool.h"

namespace Drovane {

using ComponentPool::TakeOrClone;

namespace {
// Answers each request for a platform, tile, pickup or obstacle by passing the matching list and
// template to the ComponentPool helpers, so the rule for reuse lives in one place. ReserveFor
// sizes those lists ahead of play from the planned platforms, using the same templates.
// PlacePlatform then takes a platform from the pool, positions it, switches it on, colours it and
// hands it its plan. ChangeGroundColor works on the platforms the engine finds rather than on the
// pool's list, with two scratch vectors that ReserveColourSweep keeps large enough whenever the
// platform list may have grown.
ObstacleType ObstacleKind(const ObstacleController& o) { return o.GetObstacleType(); }
}  // namespace

void PoolManager::OnCreated() {
    RegisterInstance(this);
    listPlatformController.clear();
    listGroundController.clear();
    listPointController.clear();
    listBoosterController.clear();
    listTrapController.clear();
    listObstacleController.clear();
}

void PoolManager::OnDestroyed() { UnregisterInstance(this); }

// Tests ActiveInHierarchy rather than the own flag by which the pool calls an instance free.
// References that no longer resolve are skipped, and positions come out in list order.
std::vector<glm::vec3> PoolManager::ActiveObstaclePositions() const {
    std::vector<glm::vec3> positions;
    for (const auto& ref : listObstacleController)
        if (const ObstacleController* o = ref.Get(); o && o->Owner().ActiveInHierarchy())
            positions.push_back(o->transform().Position());
    return positions;
}

PlatformController* PoolManager::GetPlatformController() {
    PlatformController* platform = TakeOrClone(listPlatformController, platformControllerTemplate);
    // Must follow the take, since a clone may just have lengthened the list that sizes the
    // scratch.
    ReserveColourSweep();
    return platform;
}

void PoolManager::ReserveColourSweep() {
    // No more platforms can be shown than the pool holds (live platforms outside it are content's own).
    const size_t most = listPlatformController.size() + 1;
    // At least doubles, so a pool growing one clone at a time rarely reallocates: with capacity 8
    // and 8 platforms listed, 9 are needed and 16 are reserved.
    if (shownPlatforms_.capacity() < most) shownPlatforms_.reserve(std::max(most, shownPlatforms_.capacity() * 2));
    if (takenPlatforms_.capacity() < most) takenPlatforms_.reserve(std::max(most, takenPlatforms_.capacity() * 2));
}

GroundController* PoolManager::GetGroundController() {
    return TakeOrClone(listGroundController, groundControllerTemplate);
}

PointController* PoolManager::GetPointController() { return TakeOrClone(listPointController, pointControllerTemplate); }

BoosterController* PoolManager::GetBoosterController() {
    return TakeOrClone(listBoosterController, boosterControllerTemplate);
}

TrapController* PoolManager::GetTrapController() { return TakeOrClone(listTrapController, trapControllerTemplate); }

ObstacleController* PoolManager::GetObstacleController(ObstacleType obstacleType) {
    // All obstacle kinds share one list, so ObstacleKind is passed along to read the kind from
    // each instance.
    return ComponentPool::TakeOrCloneOfKind(listObstacleController, obstacleControllerTemplates, obstacleType,
                                            ObstacleKind, "PoolManager", "obstacle");
}

GroundController* PoolManager::FindGroundController(const platform::GameObject* platformTrans) const {
    return ComponentPool::FindByObject(listGroundController, platformTrans);
}

void PoolManager::ReserveFor(const std::vector<PlatformParams>& plans, int shownAtOnce) {
    const size_t shown = static_cast<size_t>(std::max(shownAtOnce, 1));
    // Tiles and pickups outlive their platform's stay in view, so they are counted over a longer
    // run than the platforms: 5 shown gives a window of 7.
    const size_t window = shown + kPlatformsLeavingView;
    // Per platform: its slots (each a tile carrying a point at most), and whether it may draw a
    // booster, a trap or each kind of obstacle.
    struct Holds {
        size_t slots = 0, boosters = 0, traps = 0;
        std::vector<ObstacleType> obstacles;
    };
    std::vector<Holds> holds(plans.size());
    std::vector<ObstacleType> kinds;
    for (size_t i = 0; i < plans.size(); ++i) {
        const PlatformParams& plan = plans[i];
        // Counted before the empty-platform check, so an empty platform still adds its slots but
        // no booster, trap or obstacle.
        holds[i].slots = static_cast<size_t>(PlatformController::SlotCount(plan.GroundAmount()));
        if (plan.IsEmptyPlatform()) continue;
        if (const auto* list = plan.ListBoosterConfiguration(); list && !list->empty()) holds[i].boosters = 1;
        if (const auto* list = plan.ListTrapConfiguration(); list && !list->empty()) holds[i].traps = 1;
        if (const auto* list = plan.ListObstacleConfiguration())
            for (const ObstacleConfiguration& entry : *list) {
                // A kind listed twice in one plan is stored twice here, but the search below
                // counts it once per platform. `kinds` holds each kind once across all plans.
                holds[i].obstacles.push_back(entry.obstacleType);
                if (std::find(kinds.begin(), kinds.end(), entry.obstacleType) == kinds.end())
                    kinds.push_back(entry.obstacleType);
            }
    }
    // The most any run of `window` platforms holds, measure by measure.
    const auto busiest = [&](auto&& measure) {
        size_t most = 0;
        // Runs starting near the end are cut short, which also covers fewer plans than the window;
        // with no plans the result is 0. With window 3 and measures 3, 5, 4, 6 the sums are 12,
        // 15, 10 and 6, so 15 is returned.
        for (size_t start = 0; start < holds.size(); ++start) {
            size_t sum = 0;
            for (size_t i = start; i < std::min(start + window, holds.size()); ++i) sum += measure(holds[i]);
            most = std::max(most, sum);
        }
        return most;
    };
    const size_t slots = busiest([](const Holds& h) { return h.slots; });
    // Uses `shown`, not the longer window, and never asks for more platforms than are planned.
    ComponentPool::Reserve(listPlatformController, platformControllerTemplate, std::min(shown, plans.size()));
    ReserveColourSweep();
    ComponentPool::Reserve(listGroundController, groundControllerTemplate, slots);
    ComponentPool::Reserve(listPointController, pointControllerTemplate, slots);
    ComponentPool::Reserve(listBoosterController, boosterControllerTemplate, busiest([](const Holds& h) { return h.boosters; }));
    ComponentPool::Reserve(listTrapController, trapControllerTemplate, busiest([](const Holds& h) { return h.traps; }));
    for (ObstacleType kind : kinds) {
        const size_t want = busiest([kind](const Holds& h) {
            return static_cast<size_t>(std::find(h.obstacles.begin(), h.obstacles.end(), kind) != h.obstacles.end());
        });
        ComponentPool::ReserveOfKind(listObstacleController, obstacleControllerTemplates, kind, ObstacleKind, want);
    }
}

void PoolManager::PlacePlatform(const PlatformParams& plan, const glm::vec3& position,
                                const std::shared_ptr<platform::Material>& groundMaterial, const glm::vec4* color) {
    PlatformController* platformController = GetPlatformController();
    // Without a platform the whole placement is skipped, and the plan is not set up anywhere.
    if (!platformController) return;
    platformController->transform().SetPosition(position);
    platformController->Owner().SetActive(true);
    // A platform keeps the material it got on its first use for all its later reuses.
    if (!platformController->Material() && groundMaterial)
        platformController->SetMaterial(std::make_shared<platform::Material>(*groundMaterial));
    // A material made just above is this platform's own copy, so the colour written here does not
    // reach `groundMaterial`. A null `color` leaves the colour as it stands, which on a reused
    // platform is the one from its earlier use.
    if (platformController->Material() && color) platformController->Material()->color = *color;
    platformController->OnSetup(plan);
}

void PoolManager::ChangeGroundColor(const glm::vec4& color) {
    std::vector<PlatformController*>& shown = shownPlatforms_;
    // Clearing keeps the capacity reserved earlier, which is why the scratch vectors are members
    // and not locals.
    shown.clear();
    Owner().GetEngine().FindObjectsOfType(shown);
    // Repeated search for the smallest z not taken yet; strictly smaller wins, so of equal z the one met
    // first comes first.
    std::vector<char>& taken = takenPlatforms_;
    taken.assign(shown.size(), 0);
    for (size_t k = 0; k < shown.size(); ++k) {
        // Only a z below 10000 can be picked. Once no untaken platform qualifies, the index stays
        // -1 and the sweep ends.
        float best = 10000.0f;
        int bestIndex = -1;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (taken[i]) continue;
            const float z = shown[i]->transform().Position().z;
            if (z < best) {
                best = z;
                bestIndex = static_cast<int>(i);
            }
        }
        if (bestIndex < 0) break;
        taken[static_cast<size_t>(bestIndex)] = 1;
        // The second argument grows by 0.1 per rank in z: platforms at z 4, 0 and 2 get 0.2, 0.0
        // and 0.1.
        shown[static_cast<size_t>(bestIndex)]->ChangeColor(color, static_cast<float>(k) * 0.1f);
    }
}

}  // namespace Drovane
