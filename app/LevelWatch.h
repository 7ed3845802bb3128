// Watches one level of the play scene from the game's own state and turns it into a result line.
#pragma once

#include <vector>

#include "app/AutoplayRun.h"

namespace kombrix {

// Fed once per tick of the play scene: tells completed from failed, how a failed level ended, the
// points carried to the tank, and keeps the CPU time of every frame. The plain run and the flow
// bot both read their lines through it, so a line means the same whichever run printed it.
class LevelWatch {
public:
    // Watches the play of `level`.
    explicit LevelWatch(int level) { out_.level = level; }
    // Counts one tick that took `cpuMs` of CPU time.
    void CountFrame(double cpuMs);
    // Reads the game's state after a tick; true once the level has ended and its end screen shows.
    bool Observe();
    // The line as it stands: the outcome, the level's collected coins, the frames and CPU percentiles,
    // the stored saved level. Call while the play scene still lives.
    LevelResult Result() const;
    // CPU time this thread has used, in milliseconds (what CountFrame expects per tick).
    static double ThreadCpuMs();
    // Frames counted so far.
    long long Frames() const { return out_.frames; }

private:
    LevelResult out_;
    std::vector<double> cpu_;
    bool played_ = false;
};

}  // namespace kombrix
