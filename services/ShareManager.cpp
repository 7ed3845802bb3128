// Screen capture into the cache folder and the share request.
#include "services/ShareManager.h"

#include <utility>

#include "platform/os/Paths.h"
#include "platform/os/PngWriter.h"
#include "platform/os/Share.h"
#include "platform/render/RenderWorld.h"

namespace Drovane {

std::filesystem::path ShareManager::ScreenshotFilePath() const {
    const std::filesystem::path dir = platform::Paths::CacheDir();
    platform::Paths::CreateDirectories(dir);
    return dir / "Screenshot.png";
}

void ShareManager::CreateScreenshot() { StartRoutine(CRTakeScreenshot()); }

void ShareManager::WaitForScreenshot() const { platform::PngWriter::Shared().WaitIdle(); }

void ShareManager::ShareScreenshot() {
    // A capture still being encoded finishes first, so the share never names half a picture.
    WaitForScreenshot();
    platform::Share::ShareFile(ScreenshotFilePath(), shareSubject, shareText + " " + appUrl);
}

platform::Routine ShareManager::CRTakeScreenshot() {
    co_await platform::WaitEndOfFrame{};
    platform::FrameImage image;
    // A backend that draws nothing has no picture, and the earlier file stays as it was.
    if (!platform::RenderWorld::Get().Backend().ReadFrame(image)) co_return;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        co_return;
    // Encoding takes tens of milliseconds, right on a death's shake or a finish's confetti: off the frame.
    platform::PngWriter::Shared().Write(ScreenshotFilePath(), std::move(image));
}

}  // namespace Drovane
