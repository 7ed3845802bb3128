// Runs the flow bot through the whole app in one engine, from the home screen to the last line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayFrameHook.h"
#include "app/AutoplayRun.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "services/LeaderboardSettings.h"

namespace kombrix {

// How a flow run ended.
struct FlowOutcome {
    bool finished = false;                // every line printed and the home screen reached again
    std::string stuckOn;                  // the screen the bot stayed on past the frame limit, else empty
    std::optional<LevelResult> underWay;  // the line of the level under way when the run stopped early
};

// One engine for the whole run, as the app has: the services and the screens outlive every scene.
class FlowRun {
public:
    // Frames the bot may stay on one screen before the run gives up on it.
    static constexpr long long kDefaultFrameLimit = AutoplayRun::kDefaultFrameLimit;

    // `stop` (may be empty) is asked before every tick; once it says true the run ends there.
    FlowRun(std::shared_ptr<const Drovane::GameData> data, uint64_t seed, long long frameLimit = kDefaultFrameLimit,
            std::function<bool()> stop = {})
        : data_(std::move(data)), seed_(seed), frameLimit_(frameLimit), stop_(std::move(stop)) {}
    // Stores `firstLevel` as the saved level (0 keeps the stored one), opens the first scene and lets
    // the bot make `lines` plays, handing each finished line to `onLine` as it comes; then the engine
    // quits as the app does, so the store flushes. `hook` (none headless) sees the engine and every tick.
    FlowOutcome Run(int firstLevel, int lines, const std::function<void(const LevelResult&)>& onLine,
                    AutoplayFrameHook* hook = nullptr) const;
    // Plays online: the run's engine gets the real HTTP client and this board (as a person's play
    // does), so each completed level sends the entry of a registered name. Offline unless called.
    void ConnectBoard(Drovane::LeaderboardSettings board, double timeoutSeconds = 15.0) {
        board_ = std::move(board);
        boardTimeoutSeconds_ = timeoutSeconds;
    }
    // Before play the bot registers `name` on the leaderboard screen; `onNotice` hears the one line
    // of a name that is taken, a board out of reach or a name already stored.
    void RegisterName(std::string name, std::function<void(const std::string&)> onNotice) {
        username_ = std::move(name);
        onNotice_ = std::move(onNotice);
    }

    // The scenes' options, as `--classic-camera` gives them (the play camera's framing steers the bot).
    void PlayWith(Drovane::SceneOptions options) { options_ = options; }

private:
    std::shared_ptr<const Drovane::GameData> data_;
    uint64_t seed_;
    long long frameLimit_;
    std::function<bool()> stop_;
    Drovane::SceneOptions options_;
    std::optional<Drovane::LeaderboardSettings> board_;
    double boardTimeoutSeconds_ = 15.0;
    std::string username_;
    std::function<void(const std::string&)> onNotice_;
};

}  // namespace kombrix
