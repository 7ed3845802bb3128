// The --snapshot frame: read back from the renderer and written as PNG.
#include "app/FrameSnapshot.h"

#include "platform/os/PngFile.h"
#include "platform/render/RenderWorld.h"

namespace kombrix {

void FrameSnapshot::Arm(long long frame, std::filesystem::path path) {
    frame_ = frame;
    path_ = std::move(path);
    status_ = Status::Waiting;
}

void FrameSnapshot::OnRender() {
    if (status_ != Status::Waiting || frame_ <= 0 || engine_.FrameCount() != frame_) return;
    platform::FrameImage image;
    const platform::RenderWorld* world = engine_.FindSubsystem<platform::RenderWorld>();
    const bool ok = world && world->Backend().ReadFrame(image) && platform::PngFile::WriteRgb(path_, image);
    status_ = ok ? Status::Written : Status::Failed;
    engine_.RequestQuit();
}

}  // namespace kombrix
