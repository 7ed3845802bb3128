// Plays levels with the autoplay bot, one fresh engine per level, and reports each one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayFrameHook.h"
#include "content/GameData.h"
#include "content/Scenes.h"

namespace kombrix {

// How one autoplayed level went.
struct LevelResult {
    int level = 0;
    std::string result = "unfinished";  // "completed", "failed" or "unfinished" (frame limit reached or stopped)
    std::string how;                    // for a failed level: fell, spike, fire, ice, saw, crashed into a wall
    int pointsCarried = -1;             // points on landing on the last platform; -1 if never reached
    int coinsCollected = 0;
    long long frames = 0;
    double cpuMsMedian = 0.0;
    double cpuMsP99 = 0.0;
    int savedLevelAfter = 0;  // the stored saved level once the level ended
    // Lines of the flow bot also carry the stored balance once the end screen's claim was counted
    // in, the coins the daily reward paid since the previous line (none: no claim), and the character
    // played (its roster index and name).
    bool flow = false;
    int balance = 0;
    std::optional<int> dailyReward;
    int character = 0;
    std::string characterName;

    // One human-readable line.
    std::string Text() const;
    // One JSON object on one line.
    std::string Json() const;
};

// Runs the bot through levels; the progress store installed in PlayerPrefs receives the saved levels.
class AutoplayRun {
public:
    // Frames a level may take before it is reported unfinished.
    static constexpr long long kDefaultFrameLimit = 60LL * 60 * 10;

    // `stop` (may be empty) is asked before every tick; once it says true the level under way ends there.
    AutoplayRun(std::shared_ptr<const Drovane::GameData> data, uint64_t seed, long long frameLimit = kDefaultFrameLimit,
                std::function<bool()> stop = {}, Drovane::SceneOptions options = {})
        : data_(std::move(data)), seed_(seed), frameLimit_(frameLimit), stop_(std::move(stop)), options_(options) {}
    // Stores `level` as the saved level, loads "Ingame" in a fresh engine seeded from the run's seed
    // and the level, and lets the bot play until the end screen shows (or the frame limit, or `stop`);
    // the engine then quits as the app does, so the store flushes. `hook` (none headless) sees the
    // engine and every tick.
    LevelResult PlayLevel(int level, AutoplayFrameHook* hook = nullptr) const;
    // The seed of one level's engine: the run's seed mixed with the level, so each level has its own course.
    static uint64_t LevelSeed(uint64_t seed, int level);

private:
    std::shared_ptr<const Drovane::GameData> data_;
    uint64_t seed_;
    long long frameLimit_;
    std::function<bool()> stop_;
    Drovane::SceneOptions options_;
};

}  // namespace kombrix
