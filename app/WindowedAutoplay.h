// Lets the autoplay bot play its levels in the window: rendered, paced, the window kept responsive.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/AutoplayFrameHook.h"
#include "app/FrameSnapshot.h"
#include "app/FrameTrace.h"
#include "app/GameWindow.h"
#include "platform/sdl/FramePacer.h"

namespace kombrix {

// One window for every level of a run. Each level's engine gets the renderer and sound output; the
// person's pointer is ignored (the bot owns it); closing the window stops the run.
class WindowedAutoplay final : public AutoplayFrameHook {
public:
    // `stop` (may be empty) ends the run from outside, e.g. on a signal.
    WindowedAutoplay(GameWindow& window, std::function<bool()> stop) : window_(window), stop_(std::move(stop)) {}

    // Writes frame `frame` of the first level to `path`, then stops the run.
    void ArmSnapshot(long long frame, std::filesystem::path path);
    // The snapshot's outcome (Waiting when none was armed or it was never reached).
    FrameSnapshot::Status SnapshotResult() const { return snapshotStatus_; }
    // Why the snapshot failed (empty unless it did).
    const std::string& SnapshotError() const { return snapshotError_; }
    // Logs every frame's work to `trace` (may be null: no log); the trace must outlive the run.
    void TraceFrames(FrameTrace* trace) { trace_ = trace; }
    // True once the window closed or the equipment failed; no further level should start.
    bool Stopped() const { return stopped_; }
    // Why equipping an engine failed, if it did.
    const std::string& Error() const { return error_; }

    void OnEngineMade(platform::Engine& engine) override;
    bool BeforeTick(platform::Engine& engine) override;
    void AfterTick(platform::Engine& engine) override;
    void OnEngineDone(platform::Engine& engine) override;

private:
    GameWindow& window_;
    std::function<bool()> stop_;
    platform::FramePacer pacer_;
    FrameTrace* trace_ = nullptr;
    std::string tracedScene_;  // the scene the trace saw last, to catch each start of a level
    int tracedLevel_ = 0;
    long long seenResumes_ = 0;
    long long snapshotFrame_ = 0;
    std::filesystem::path snapshotPath_;
    FrameSnapshot::Status snapshotStatus_ = FrameSnapshot::Status::Waiting;
    std::string snapshotError_;
    bool snapshotUsed_ = false;
    bool stopped_ = false;
    std::string error_;
};

}  // namespace kombrix
