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

// Where a counter of `amount` in direction `sign` that starts at `start` ends.
int TargetOf(int start, int amount, int sign) {
    return WrapAdd(start, sign > 0 ? amount : static_cast<int>(0u - static_cast<uint32_t>(amount)));
}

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
    const uint32_t id = ++nextCounterId_;
    runningCounters_.push_back({id, onTotal, amount, sign, false, 0, 0});
    co_await platform::WaitSeconds(delay);
    // A pause or quit in the meantime has written this counter's final value already.
    if (!IsRunning(id)) co_return;
    // The start is read after the delay, so a counter that follows another one builds on its result.
    const int start = ReadCount(onTotal);
    const int target = TargetOf(start, amount, sign);
    for (RunningCounter& c : runningCounters_)
        if (c.id == id) {
            c.counting = true;
            c.target = target;
            c.written = start;
        }
    float t = 0.0f;
    while (t < runTime) {
        t += platform::Time::DeltaTime();
        const float u = std::min(t / runTime, 1.0f);
        const int value = u >= 1.0f ? target : CounterValue(start, target, EasyType::EaseOutQuad(u));
        WriteCount(onTotal, value);
        for (RunningCounter& c : runningCounters_)
            if (c.id == id) c.written = value;
        // Once the target is written nothing is owed any more, though the last step still waits its frame.
        if (u >= 1.0f) Forget(id);
        co_await platform::WaitFrame{};
        if (!IsRunning(id)) co_return;
    }
    Forget(id);
}

int64_t CoinManager::SpendableTotalCoins() const {
    int64_t spendable = TotalCoins();
    for (const RunningCounter& c : runningCounters_)
        if (c.onTotal && c.sign < 0)
            spendable -= c.counting ? static_cast<int64_t>(c.written) - c.target : static_cast<int64_t>(c.amount);
    return spendable;
}

void CoinManager::OnAppPause(bool paused) {
    if (paused) SettleRunningCounters();
}

void CoinManager::OnAppQuit() { SettleRunningCounters(); }

void CoinManager::OnDisabled() { runningCounters_.clear(); }

void CoinManager::SettleRunningCounters() {
    std::vector<RunningCounter> counters;
    counters.swap(runningCounters_);
    // In start order: a counter still in its delay builds on the ones before it, as it would have.
    for (const RunningCounter& c : counters)
        WriteCount(c.onTotal, c.counting ? c.target : TargetOf(ReadCount(c.onTotal), c.amount, c.sign));
}

bool CoinManager::IsRunning(uint32_t id) const {
    return std::any_of(runningCounters_.begin(), runningCounters_.end(),
                       [id](const RunningCounter& c) { return c.id == id; });
}

void CoinManager::Forget(uint32_t id) {
    std::erase_if(runningCounters_, [id](const RunningCounter& c) { return c.id == id; });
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
