// The flow bot: plays the whole app from the home screen on, acting only through the pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "app/BotFinger.h"
#include "app/LevelWatch.h"
#include "core/GameEnums.h"
#include "platform/scene/Engine.h"

namespace kombrix {

// Looks at the screen on top and takes that screen's step: at home it claims a due daily reward
// through the reward screen, then taps play; in a level the level bot steers; on the end screen it
// claims the coins, closes the line and goes on (next after a completed level, replay after a failed
// one, home after the last line). Each screen's step is one entry of a table, so a new screen is one
// entry and one handler.
class FlowBot {
public:
    // A bot for `lines` plays in `engine`; every level's course is seeded from `seed` and the level
    // (as plain autoplay seeds its engines); `onLine` hears each finished line.
    FlowBot(platform::Engine& engine, uint64_t seed, int lines, std::function<void(const LevelResult&)> onLine)
        : engine_(engine), seed_(seed), linesWanted_(lines), onLine_(std::move(onLine)), finger_(engine) {}

    // Decides this frame's pointer events and pushes them; call once before every tick.
    void BeforeTick();
    // Watches what the tick did (`cpuMs` of CPU time): scene and screen changes, the level under way.
    void AfterTick(double cpuMs);
    // True once the home screen is on top after the last line.
    bool Finished() const { return finished_; }
    // Frames the screen on top has stayed there.
    long long FramesOnScreen() const { return framesOnScreen_; }
    // What the screen on top is called ("home", "daily reward", …; "no screen" before the first).
    std::string ScreenName() const;
    // The line of the level under way as it stands, if one is under way.
    std::optional<LevelResult> LineUnderWay() const;
    // Lines finished so far.
    int LinesDone() const { return linesDone_; }

private:
    // One screen's step, taken every frame while that screen is on top.
    struct ScreenStep {
        Drovane::ViewType type;
        const char* name;
        void (FlowBot::*step)();
    };
    static const ScreenStep kScreenSteps[];
    static const ScreenStep* StepFor(Drovane::ViewType type);

    void OnHome();
    void OnDailyReward();
    void OnIngame();
    void OnRevive();
    void OnEnd();
    void Wait() {}

    void EnterScene(const std::string& scene);
    void CloseLine();
    int Balance() const;
    bool CountersRunning() const;

    platform::Engine& engine_;
    uint64_t seed_;
    int linesWanted_;
    std::function<void(const LevelResult&)> onLine_;
    BotFinger finger_;
    std::optional<AutoplayBot> levelBot_;
    std::optional<LevelWatch> watch_;
    bool levelOver_ = false;  // the watch saw the level end and its end screen shown

    std::string scene_;
    const void* screen_ = nullptr;  // the screen on top after the last tick
    long long framesOnScreen_ = 0;
    int linesDone_ = 0;
    bool finished_ = false;
    std::optional<int> rewardSinceLine_;  // coins the reward screen paid since the last line

    bool lineOpen_ = false;               // a level was entered and its line not yet printed

    // Per visit of a scene: the reward screen was opened once, so home goes on to play.
    bool rewardVisited_ = false;
    // Per showing of a screen: how far its errands got (the claim tapped, its coins counted, …).
    int step_ = 0;
    int balanceBefore_ = 0;  // the balance before the reward screen's claim
};

}  // namespace kombrix
