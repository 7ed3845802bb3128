// The windowed autoplay hook: equips each level's engine, pumps events, paces the fixed ticks to real time.
#include "app/WindowedAutoplay.h"

#include "content/Scenes.h"
#include "core/SavedProgress.h"
#include "platform/notify/Notifications.h"
#include "platform/os/PngWriter.h"
#include "platform/sdl/WindowLoop.h"

namespace kombrix {

void WindowedAutoplay::ArmSnapshot(long long frame, std::filesystem::path path) {
    snapshotFrame_ = frame;
    snapshotPath_ = std::move(path);
}

void WindowedAutoplay::OnEngineMade(platform::Engine& engine) {
    if (!window_.Equip(engine, error_)) {
        stopped_ = true;
        return;
    }
    // The bot steers through its own pointer events; a person's clicks would fight it.
    window_.Window().SetPointerSink([](const platform::PointerEvent&) {});
    if (snapshotFrame_ > 0 && !snapshotUsed_) {
        snapshotUsed_ = true;
        engine.GetSubsystem<FrameSnapshot>().Arm(snapshotFrame_, snapshotPath_);
    }
    seenResumes_ = window_.Window().ResumeCount();
    tracedScene_.clear();
    pacer_.Restart(engine.TargetFrameRate());
}

bool WindowedAutoplay::BeforeTick(platform::Engine& engine) {
    platform::SdlWindow& window = window_.Window();
    if (stop_ && stop_()) stopped_ = true;
    if (stopped_ || !window.PollEvents()) return false;
    platform::Notifications::Pump();
    while (window.Paused()) {
        if (!window.WaitEvents(platform::Notifications::WaitBudgetMs(platform::WindowLoop::kPausedWaitMs)) ||
            (stop_ && stop_()))
            return false;
        platform::Notifications::Pump();
    }
    if (window.ResumeCount() != seenResumes_) {
        seenResumes_ = window.ResumeCount();
        pacer_.Restart(engine.TargetFrameRate());
    }
    // The bot's levels tick a fixed 1/60 s, so a level plays as it does headless; the clock only paces.
    pacer_.Begin();
    if (trace_) trace_->Begin(platform::PngWriter::Shared().Asked());
    return true;
}

void WindowedAutoplay::AfterTick(platform::Engine& engine) {
    if (const FrameSnapshot* snapshot = engine.FindSubsystem<FrameSnapshot>())
        if (snapshot->Result() != FrameSnapshot::Status::Waiting) {
            snapshotStatus_ = snapshot->Result();
            snapshotError_ = snapshot->Error();
            stopped_ = true;
        }
    if (trace_) {
        // As the play scene comes in, the saved level is the one it plays: the level is stored before
        // it starts, and a completed one stores the next only at its end.
        if (engine.ActiveSceneName() != tracedScene_) {
            tracedScene_ = engine.ActiveSceneName();
            if (tracedScene_ == Drovane::kPlayScene) tracedLevel_ = Drovane::SavedProgress::SavedLevel();
        }
        trace_->End(tracedLevel_, platform::PngWriter::Shared().Asked());
    }
    pacer_.Finish(engine.TargetFrameRate());
}

void WindowedAutoplay::OnEngineDone(platform::Engine& engine) {
    if (const FrameSnapshot* snapshot = engine.FindSubsystem<FrameSnapshot>())
        if (snapshot->Result() != FrameSnapshot::Status::Waiting) {
            snapshotStatus_ = snapshot->Result();
            snapshotError_ = snapshot->Error();
        }
    if (window_.Window().QuitReceived()) stopped_ = true;
    window_.Window().SetPointerSink({});
    window_.Window().Attach(nullptr);
}

}  // namespace kombrix
