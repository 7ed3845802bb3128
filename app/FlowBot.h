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
#include "platform/input/ScriptedKeyboard.h"
#include "platform/scene/Engine.h"

namespace kombrix {

// Looks at the screen on top and takes that screen's step: at home it claims a due daily reward
// through the reward screen, then taps play; in a level the level bot steers; on the end screen it
// claims the coins, closes the line and goes on (next after a completed level, replay after a failed
// one, home after the last line), by way of the shop whenever the balance covers the cheapest locked
// character and a play follows: it swipes the carousel to that character, buys and selects it. Asked
// for a name, it first registers it on the leaderboard screen. Each screen's step is one entry of a
// table, so a new screen is one entry and one handler.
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
    // Before the first play, registers `name` on the leaderboard screen (typed into its name field);
    // `onNotice` hears one line when the name is taken, the board is out of reach, or the progress
    // already carries another name.
    void RegisterName(std::string name, std::function<void(const std::string&)> onNotice) {
        username_ = std::move(name);
        onNotice_ = std::move(onNotice);
    }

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
    void OnShop();
    void OnLeaderboard();
    void Wait() {}
    // The swipe of one frame that brings the roster's `target` to the front of the carousel.
    void SwipeTowards(int target);
    // Roster index of the cheapest locked character when the balance covers its price, else -1.
    int AffordableCharacter() const;
    void Notice(const std::string& line) const;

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
    int character_ = 0;                   // roster index of the character the level under way plays
    std::string characterName_;

    int shopTarget_ = -1;      // the character the end screen sent the bot to the shop for, else -1
    glm::vec2 swipeAt_{0.0f};  // where the held finger is during a swipe

    std::string username_;  // the name to register before play, empty for none
    std::function<void(const std::string&)> onNotice_;
    bool nameAsked_ = false;         // the leaderboard screen was opened for the name
    bool settingsUnfolded_ = false;  // per visit of a scene: the settings button was tapped
    size_t typed_ = 0;        // bytes of the name typed so far
    platform::ScriptedKeyboard keyboard_{engine_};

    // Per visit of a scene: the reward screen was opened once, so home goes on to play.
    bool rewardVisited_ = false;
    // Per showing of a screen: how far its errands got (the claim tapped, its coins counted, …).
    int step_ = 0;
    int balanceBefore_ = 0;  // the balance before the reward screen's claim
};

}  // namespace kombrix
