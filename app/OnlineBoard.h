// Connects a run's engine to the online leaderboard: the real HTTP client and the board's settings.
#pragma once

#include "platform/scene/Engine.h"
#include "services/LeaderboardSettings.h"

namespace kombrix {

// Only a person's play and the flow bot acting as one send entries: level runs and the level bot never
// call this, so their board stays unset, every read fails and nothing leaves the machine.
class OnlineBoard {
public:
    OnlineBoard() = delete;

    // This build's settings with the environment's overrides (the build's alone on the page); a board
    // set but of the wrong shape gives one stderr line naming the settings (never a value) and is left off.
    static Drovane::LeaderboardSettings Resolve();
    // Installs the HTTP client (libcurl; the browser's fetch on the page) in `engine` and hands
    // `settings` to the services it builds; call before the first scene. A request then has
    // `timeoutSeconds` to finish.
    static void Connect(platform::Engine& engine, const Drovane::LeaderboardSettings& settings,
                        double timeoutSeconds = 15.0);
};

}  // namespace kombrix
