// Runs the engine without a window: a fixed frame time and the fixed 540 × 960 screen.
#pragma once

#include <functional>

#include "platform/scene/Engine.h"

namespace platform {

// Totals of one headless run.
struct HeadlessRunStats {
    long long frames = 0;
    double gameSeconds = 0.0;
    double cpuSeconds = 0.0;
};

// Ticks the engine at a fixed step until `maxFrames` frames ran, `until` says stop, or quit was
// requested (pass maxFrames < 0 for no frame limit); then sends the app's quit (the store flushes).
class HeadlessLoop {
public:
    explicit HeadlessLoop(Engine& engine, float dt = 1.0f / 60.0f) : engine_(engine), dt_(dt) {}
    // Runs the loop; returns what it did.
    HeadlessRunStats Run(long long maxFrames, const std::function<bool()>& until = {});

private:
    Engine& engine_;
    float dt_;
};

}  // namespace platform
