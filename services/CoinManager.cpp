// The coin wallet's counts and its eased counters.
#include "services/CoinManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/EasyType.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace Drovane {

namespace {

int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

}  // namespace

int CoinManager::TotalCoins() const {
    return platform::PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, initialCoins);
}

void CoinManager::SetTotalCoins(int amount) { platform::PlayerPrefs::SetInt(PlayerPrefsKeys::PPK_TOTAL_COINS, amount); }

void CoinManager::AddCollectedCoins(int amount) { collectedCoins_ = WrapAdd(collectedCoins_, amount); }

int CoinManager::GetRewardedCoins() const {
    const int r = platform::Random::Range(minRewardedCoins, maxRewardedCoins);
    return (r / 5) * 5;
}

void CoinManager::IncreaseTotalCoins(int amount, float delay) { StartRoutine(CRIncreaseTotalCoins(amount, delay)); }

void CoinManager::IncreaseCollectedCoins(int amount, float delay) {
    StartRoutine(CRIncreaseCollectedCoins(amount, delay));
}

void CoinManager::RemoveTotalCoins(int amount, float delay) { StartRoutine(CRRemoveTotalCoins(amount, delay)); }

int CoinManager::CounterValue(int start, int target, float f) {
    const float s = static_cast<float>(start);
    const float value = s + (static_cast<float>(target) - s) * f;
    // Counts come from 32-bit ints, so the rounded value fits 64 bits; wrap it back like any game int.
    const auto rounded = static_cast<int64_t>(std::nearbyint(value));
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(rounded)));
}

platform::Routine CoinManager::CRIncreaseTotalCoins(int amount, float delay) {
    PlayRewardedSound();
    co_await CRCount(true, amount, 1, delay, kIncreaseRunTime);
}

platform::Routine CoinManager::CRIncreaseCollectedCoins(int amount, float delay) {
    PlayRewardedSound();
    co_await CRCount(false, amount, 1, delay, kIncreaseRunTime);
}

platform::Routine CoinManager::CRRemoveTotalCoins(int amount, float delay) {
    co_await CRCount(true, amount, -1, delay, kRemoveRunTime);
}

platform::Routine CoinManager::CRCount(bool onTotal, int amount, int sign, float delay, float runTime) {
    co_await platform::WaitSeconds(delay);
    // The start is read after the delay, so a counter that follows another one builds on its result.
    const int start = ReadCount(onTotal);
    const int target = WrapAdd(start, sign > 0 ? amount : static_cast<int>(0u - static_cast<uint32_t>(amount)));
    float t = 0.0f;
    while (t < runTime) {
        t += platform::Time::DeltaTime();
        const float u = std::min(t / runTime, 1.0f);
        WriteCount(onTotal, u >= 1.0f ? target : CounterValue(start, target, EasyType::EaseOutQuad(u)));
        co_await platform::WaitFrame{};
    }
}

int CoinManager::ReadCount(bool onTotal) const { return onTotal ? TotalCoins() : collectedCoins_; }

void CoinManager::WriteCount(bool onTotal, int value) {
    if (onTotal)
        SetTotalCoins(value);
    else
        collectedCoins_ = value;
}

void CoinManager::PlayRewardedSound() const {
    if (ServicesManager* services = ServicesManager::Instance())
        if (SoundManager* sound = services->GetSoundManager()) sound->PlaySound(SoundId::Rewarded);
}

}  // namespace Drovane
