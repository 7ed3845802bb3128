// Writes one finished frame of the window to a PNG file, then asks the app to quit.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/Engine.h"

namespace kombrix {

// Reads frame N back at the render phase (after the frame is drawn, before the swap). Made after the
// render world, so its turn in the render phase comes after the drawing.
class FrameSnapshot final : public platform::EngineSubsystem {
public:
    // States of the one snapshot.
    enum class Status { Waiting, Written, Failed };

    explicit FrameSnapshot(platform::Engine& engine) : engine_(engine) {}
    // True when a snapshot could be written to `path` (its folder takes a new file, and the target is
    // missing or a regular file); else false with the reason. Checked before any frame is played.
    static bool CanWrite(const std::filesystem::path& path, std::string& why);

    // Writes frame `frame` (counted by the engine, from 1) to `path`.
    void Arm(long long frame, std::filesystem::path path);
    Status Result() const { return status_; }
    // Why the snapshot failed (empty unless Failed).
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }

    void OnRender() override;

private:
    platform::Engine& engine_;
    long long frame_ = 0;
    std::filesystem::path path_;
    Status status_ = Status::Waiting;
    std::string error_;
};

}  // namespace kombrix
