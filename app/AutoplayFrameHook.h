// What an autoplay run lets a screen do with each level's engine (the headless run uses none).
#pragma once

#include "platform/scene/Engine.h"

namespace kombrix {

// Called around an autoplayed level: the engine made, before and after each fixed tick, the engine done.
class AutoplayFrameHook {
public:
    virtual ~AutoplayFrameHook() = default;
    // A level's fresh engine, before any scene is loaded (install backends here).
    virtual void OnEngineMade(platform::Engine& engine) = 0;
    // Before each tick; false stops the run (the level is reported as it stands).
    virtual bool BeforeTick(platform::Engine& engine) = 0;
    // After each tick (pacing).
    virtual void AfterTick(platform::Engine& engine) = 0;
    // The level is over and its engine is about to go.
    virtual void OnEngineDone(platform::Engine& engine) = 0;
};

}  // namespace kombrix
