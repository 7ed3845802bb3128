// The --snapshot frame: read back from the renderer and written as PNG.
#include "app/FrameSnapshot.h"

#include "platform/os/PngFile.h"
#include "platform/render/RenderWorld.h"

namespace kombrix {

bool FrameSnapshot::CanWrite(const std::filesystem::path& path, std::string& why) {
    return platform::PngFile::CanReplace(path, why);
}

// Starts a fresh wait each time, dropping an earlier result and its error. A frame of zero or less
// never fires.
void FrameSnapshot::Arm(long long frame, std::filesystem::path path) {
    frame_ = frame;
    path_ = std::move(path);
    status_ = Status::Waiting;
    error_.clear();
}

void FrameSnapshot::OnRender() {
    // The count must match exactly, so a frame already past when Arm is called leaves the status
    // at Waiting.
    if (status_ != Status::Waiting || frame_ <= 0 || engine_.FrameCount() != frame_) return;
    platform::FrameImage image;
    const platform::RenderWorld* world = engine_.FindSubsystem<platform::RenderWorld>();
    bool written = false;
    if (!world || !world->Backend().ReadFrame(image))
        error_ = "the renderer gave no picture";
    else
        written = platform::PngFile::WriteRgb(path_, image, &error_);
    status_ = written ? Status::Written : Status::Failed;
    // Quitting is requested after a failure too, so the caller has to read Result() to tell the
    // two endings apart.
    engine_.RequestQuit();
}

}  // namespace kombrix
