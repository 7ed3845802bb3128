// Platform set-up: every draw happens in a fixed order so a seeded course replays exactly.
#include "course/PlatformController.h"

#include <algorithm>
#include <array>

#include "core/IngameManager.h"
#include "core/LeftBehind.h"
#include "course/GroundController.h"
#include "course/PoolManager.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace Drovane {

namespace {

// The lists a plan may leave out read as empty, so the frequency draw still happens.
template <class T>
const std::vector<T>& OrEmpty(const std::vector<T>* list) {
    static const std::vector<T> kEmpty;
    return list ? *list : kEmpty;
}

// One draw in [0, max(sum, 1)]: frequencies are chances while they sum to 1 or less, weights above.
template <class T>
const T* ChooseByFrequency(const std::vector<T>& configs) {
    float sum = 0.0f;
    for (const T& c : configs) sum += c.frequency;
    float r = platform::Random::Range(0.0f, std::max(sum, 1.0f));
    for (const T& c : configs) {
        if (r < c.frequency) return &c;
        r -= c.frequency;
    }
    return nullptr;
}

// The slots one set-up takes for its gap, obstacle, booster and trap, in the order taken.
// At most four are ever taken, so the list lives on the stack.
class UsedSlots {
public:
    bool Contains(int slot) const {
        return std::find(slots_.begin(), slots_.begin() + count_, slot) != slots_.begin() + count_;
    }
    // Redraws until the slot is unused; only called while at least two slots are left, so one exists.
    int TakeRandom(int slotCount) {
        for (;;) {
            const int slot = platform::Random::Range(0, slotCount);
            if (!Contains(slot)) {
                slots_[static_cast<size_t>(count_++)] = slot;
                return slot;
            }
        }
    }

private:
    std::array<int, 4> slots_{};
    int count_ = 0;
};

}  // namespace

int PlatformController::SlotCount(int groundAmount) { return std::max(groundAmount, 1); }

glm::vec3 PlatformController::SlotPosition(const glm::vec3& centre, int index) {
    if (index <= 0) return centre;
    const float offset = kSlotSpacing * static_cast<float>((index + 1) / 2);
    // Odd slots go left first, so with an even count the outermost tile is on the left.
    return centre + glm::vec3(index % 2 == 1 ? -offset : offset, 0.0f, 0.0f);
}

const ObstacleConfiguration* PlatformController::GetObstacleConfiguration(
    const std::vector<ObstacleConfiguration>& obstacleConfigs) {
    return ChooseByFrequency(obstacleConfigs);
}

const BoosterConfiguration* PlatformController::GetBoosterConfiguration(
    const std::vector<BoosterConfiguration>& boosterConfigs) {
    return ChooseByFrequency(boosterConfigs);
}

const TrapConfiguration* PlatformController::GetTrapConfiguration(const std::vector<TrapConfiguration>& trapConfigs) {
    return ChooseByFrequency(trapConfigs);
}

GroundController* PlatformController::PlaceTile(const glm::vec3& slot, const PlatformParams& platformParams) {
    PoolManager* pool = PoolManager::Instance();
    GroundController* tile = pool ? pool->GetGroundController() : nullptr;
    if (!tile) return nullptr;
    tile->transform().SetPosition(slot);
    tile->Owner().SetActive(true);
    tile->SetIsEmptyGround(platformParams.IsEmptyPlatform());
    tile->SetIsLastGround(platformParams.IsLastPlatform());
    return tile;
}

void PlatformController::OnSetup(const PlatformParams& platformParams) {
    const bool isEmpty = platformParams.IsEmptyPlatform();
    if (!isEmpty)
        transform().SetPosition(transform().Position() +
                                glm::vec3(static_cast<float>(platformParams.HorizontalDeviation()), 0.0f, 0.0f));

    const glm::vec3 centre = transform().Position();
    const int slotCount = SlotCount(platformParams.GroundAmount());
    int remaining = slotCount;
    UsedSlots usedSlots;

    auto shareMaterial = [this](GroundController* tile) {
        if (tile) tile->SetMaterial(material);
    };

    if (remaining >= 2 && !isEmpty && platformParams.DisableGroundFrequency() >= platform::Random::Value()) {
        usedSlots.TakeRandom(slotCount);  // the gap: a slot left without a tile
        --remaining;
    }

    // The three choices are drawn on every call, empty plans included: a seeded course replays only so.
    if (const ObstacleConfiguration* entry =
            GetObstacleConfiguration(OrEmpty(platformParams.ListObstacleConfiguration()));
        entry && remaining >= 2 && !isEmpty) {
        GroundController* tile = PlaceTile(SlotPosition(centre, usedSlots.TakeRandom(slotCount)), platformParams);
        if (tile) tile->CreateObstacle(*entry);
        shareMaterial(tile);
        --remaining;
    }
    if (const BoosterConfiguration* entry = GetBoosterConfiguration(OrEmpty(platformParams.ListBoosterConfiguration()));
        entry && remaining >= 2 && !isEmpty) {
        GroundController* tile = PlaceTile(SlotPosition(centre, usedSlots.TakeRandom(slotCount)), platformParams);
        if (tile) tile->CreateBooster(*entry);
        shareMaterial(tile);
        --remaining;
    }
    if (const TrapConfiguration* entry = GetTrapConfiguration(OrEmpty(platformParams.ListTrapConfiguration()));
        entry && remaining >= 2 && !isEmpty) {
        GroundController* tile = PlaceTile(SlotPosition(centre, usedSlots.TakeRandom(slotCount)), platformParams);
        if (tile) tile->CreateTrap(*entry);
        shareMaterial(tile);
    }

    for (int i = 0; i < slotCount; ++i) {
        if (usedSlots.Contains(i)) continue;
        GroundController* tile = PlaceTile(SlotPosition(centre, i), platformParams);
        const int amount = platform::Random::Range(platformParams.MinPointAmount(), platformParams.MaxPointAmount());
        if (tile) tile->CreatePoint(amount);
        shareMaterial(tile);
    }
}

void PlatformController::SetColor(const glm::vec4& color) {
    if (material) material->color = color;
}

void PlatformController::ChangeColor(const glm::vec4& newColor, float delay) {
    StartRoutine(CRChangeColor(newColor, delay));
}

platform::Routine PlatformController::CRChangeColor(glm::vec4 newColor, float delay) {
    co_await platform::WaitSeconds(delay);
    if (!material) co_return;
    const glm::vec4 start = material->color;
    float t = 0.0f;
    while (t < kChangingColorTime) {
        t += platform::Time::DeltaTime();
        if (material) material->color = start + (newColor - start) * std::clamp(t / kChangingColorTime, 0.0f, 1.0f);
        co_await platform::WaitFrame{};
    }
}

void PlatformController::OnUpdate() {
    if (!IsLeftBehind(transform())) return;
    Owner().SetActive(false);
    if (IngameManager* ingame = IngameManager::Instance()) ingame->CreateNextPlatform();
}

}  // namespace Drovane
