// One autoplayed level as a sequence of ticks, so a caller's own frame loop (or a plain while) can drive it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/AutoplayFrameHook.h"
#include "app/AutoplayRun.h"
#include "app/LevelWatch.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "platform/scene/Engine.h"

namespace kombrix {

// Owns the level's engine and bot from construction to Finish. Each Step is one fixed 1/60 s tick
// with the bot acting before it and the game's own state read after it.
class AutoplayLevel {
public:
    // Stores `level` as the saved level and loads "Ingame" (built with `options`) in a fresh engine seeded
    // with `engineSeed`; `hook` (may be null) sees the engine and every tick.
    AutoplayLevel(const std::shared_ptr<const Drovane::GameData>& data, uint64_t engineSeed, int level,
                  long long frameLimit, AutoplayFrameHook* hook, Drovane::SceneOptions options = {});
    ~AutoplayLevel();
    AutoplayLevel(const AutoplayLevel&) = delete;
    AutoplayLevel& operator=(const AutoplayLevel&) = delete;

    // Plays one tick; false (without ticking) once the level is over, the frame limit is reached,
    // the engine quit or the hook refused the tick.
    bool Step();
    // Ends the level as the app's exit does (the store flushes), drops the engine and reports. Call once.
    LevelResult Finish();
    // The level's engine (valid until Finish).
    platform::Engine& Engine() { return *engine_; }

private:
    bool Over() const;

    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<AutoplayBot> bot_;
    AutoplayFrameHook* hook_;
    long long frameLimit_;
    LevelWatch watch_;
    bool ended_ = false;
};

}  // namespace kombrix
